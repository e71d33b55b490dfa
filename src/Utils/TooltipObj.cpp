#include "Utils/TooltipObj.h"

#include "Platform/Display/TextField.h"

namespace briscola {

namespace {

constexpr Color kFace = 0xF0F0F0;
constexpr Color kOutline = 0x606060;
constexpr double kCorner = 20;

} // namespace

TooltipObj::TooltipObj(int width, int height, int x, int y, std::string_view html) {
    const Rect box(x, y, width, height);
    drawBox(box, {Fill{kFace}, Stroke{2, kOutline}}, kCorner);
    const auto text = add<TextField>(box.width - 1, box.height - 1);
    text->moveTo(box.x + 1, box.y + 1);
    text->setHtmlText(html);
    // Or a panel that overlaps its target would take the pointer from it, and flicker.
    setMouseEnabled(false);
}

} // namespace briscola
