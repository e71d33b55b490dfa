#include "Utils/TooltipObj.h"

#include "Platform/Display/TextField.h"

namespace briscola {

namespace {

constexpr Color kFace = 0xF0F0F0;
constexpr Color kOutline = 0x606060;
constexpr double kCorner = 20;

} // namespace

TooltipObj::TooltipObj(double width, double height, double x, double y, std::string_view html) {
    drawBox({x, y, width, height}, {Fill{kFace}, Stroke{2, kOutline}}, kCorner);
    const auto text = add<TextField>(width - 1, height - 1);
    text->moveTo(x + 1, y + 1);
    text->setHtmlText(html);
    // Or a panel that overlaps its target would take the pointer from it, and flicker.
    setMouseEnabled(false);
}

} // namespace briscola
