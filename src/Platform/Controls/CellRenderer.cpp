#include "Platform/Controls/CellRenderer.h"

#include "Platform/Display/ImageLoader.h"

#include <algorithm>
#include <cmath>

namespace briscola {

namespace {

/// Between a text and the sides of its cell. A narrow cell spares less.
constexpr double kPadding = 8;
constexpr double kLargestPaddingShare = 0.05;

} // namespace

CellRenderer::CellRenderer(double width, double height, const TextFormat& format)
    : _box{0, 0, width, height}, _format(format) {}

void CellRenderer::setListData(ListData listData) {
    _listData = std::move(listData);
    removeChildren();
    clearDrawing();
    // So that the whole cell takes taps, however little it shows.
    drawBox(_box, {.fill = Fill{.alpha = 0}});
    drawCell();
}

void CellRenderer::drawCell() {
    addLabel(_listData.label);
}

void CellRenderer::fillBox(Color color) {
    drawBox(_box, {.fill = Fill{color}});
}

void CellRenderer::addLabel(std::string_view text, double left) {
    const double padding = std::min(kPadding, std::floor(_box.width * kLargestPaddingShare));
    const auto label = add<TextField>(_box.width - left - 2 * padding, _box.height, _format);
    label->setText(text);
    label->moveTo(left + padding, std::max(0.0, std::round((_box.height - label->textHeight()) / 2)));
    // The field hangs into the row below, where a tap must not count.
    label->setMouseEnabled(false);
}

void CellRenderer::addPictureAndLabel(const std::string& url, double pictureSide, std::string_view text) {
    const double margin = std::floor((_box.height - pictureSide) / 2);
    const auto picture = add<ImageLoader>(pictureSide, pictureSide);
    picture->moveTo(margin, margin);
    picture->load(url);
    addLabel(text, margin + pictureSide);
}

} // namespace briscola
