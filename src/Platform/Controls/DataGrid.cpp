/*
 * Lays out a header row over a scrolling body and builds body rows as they come into view. New
 * rows, a sort or a new size all end in `resetBody`, which drops the built rows and builds those
 * in view again; scrolling only adds to them. Columns are known by their index in `_columns`, and
 * `spans` turns their relative widths into pixels for headers and cells alike.
 */
#include "Platform/Controls/DataGrid.h"

#include "Platform/Controls/Look.h"
#include "Platform/Controls/ScrollPane.h"

#include <algorithm>
#include <cmath>

// Composed of display objects and not a table view of the toolkit, whose cells cannot hold display objects and whose
// scrolling runs on the wall clock.

namespace briscola {

namespace {

constexpr Color kStripeColor = 0xF4F0DC;
constexpr Style kRule{.fill = Fill{look::kInk, 0.18}};
constexpr double kHeaderRuleHeight = 3;
constexpr double kOffAlpha = 0.55;
constexpr Stroke kArrowStroke{2, look::kDarkGreen};
constexpr Point kArrowHalfSize{5, 2};
/// From the header's bottom to the middle of the arrow.
constexpr double kArrowRise = 9;

/// Points up for an ascending order.
void drawSortArrow(Sprite& header, Point center, SortOrder order) {
    const double down = order == SortOrder::Ascending ? -kArrowHalfSize.y : kArrowHalfSize.y;
    const Point tip{center.x, center.y + down};
    header.drawLine({center.x - kArrowHalfSize.x, center.y - down}, tip, kArrowStroke);
    header.drawLine({center.x + kArrowHalfSize.x, center.y - down}, tip, kArrowStroke);
}

} // namespace

DataGrid::DataGrid(std::vector<DataGridColumn> columns, const Format& format)
    : _columns(std::move(columns)), _format(format), _pane(add<ScrollPane>(0, 0)), _headers(add<Sprite>()) {
    // Done before anything counts columns, so every index used later refers to the list without
    // the invisible ones.
    std::erase_if(_columns, [](const DataGridColumn& column) { return !column.visible; });
    _pane->setY(kHeaderHeight);
    _pane->scrolled.connect(*this, [this] { buildRowsInView(); });
}

void DataGrid::setSize(double width, double height) {
    // At least the header's height, so `bodyHeight` is never negative.
    const Rect box{0, 0, std::max(width, 0.0), std::max(height, kHeaderHeight)};
    if (std::exchange(_box, box) == box)
        return;
    clearDrawing();
    drawBox(_box, {.fill = Fill{look::kPaper}});
    _pane->setSize(_box.width, bodyHeight());
    drawHeaders();
    // Keeps the place in the list, as far as the new size allows.
    resetBody(_pane->scrollPosition());
}

void DataGrid::setRows(GridRows rows) {
    _rows = std::move(rows);
    // The new rows come in their own order, so the mark of the old sort must go from the headers.
    if (std::exchange(_sorting, std::nullopt))
        drawHeaders();
    resetBody(0);
}

void DataGrid::setEnabled(bool enabled) {
    _enabled = enabled;
    // Set on the container, which `drawHeaders` refills but does not replace, so the state
    // outlasts a redraw.
    _headers->setAlpha(enabled ? 1 : kOffAlpha);
    _headers->setMouseEnabled(enabled);
    _pane->setMouseEnabled(enabled);
}

std::vector<DataGrid::Span> DataGrid::spans() const {
    double total = 0;
    for (const DataGridColumn& column : _columns)
        total += column.width;

    std::vector<Span> spans;
    double covered = 0;
    double left = 0;
    for (std::size_t i = 0; i < _columns.size(); ++i) {
        if (_columns[i].width <= 0)
            continue;
        covered += _columns[i].width;
        // Rounds the running edge and not each width, so columns meet without gaps and the last
        // one ends at the grid's side. Three equal columns in 100 pixels get edges 33, 67 and 100,
        // thus widths 33, 34 and 33. If every width is 0, the loop never gets as far as this
        // division.
        const double right = std::round(_box.width * covered / total);
        spans.push_back({i, left, right - left});
        left = right;
    }
    return spans;
}

void DataGrid::sortBy(std::size_t column) {
    // Only a column now ascending is reversed, so a third tap makes it ascending again.
    const bool reverse = _sorting && _sorting->column == column && _sorting->order == SortOrder::Ascending;
    _sorting = Sorting{column, reverse ? SortOrder::Descending : SortOrder::Ascending};
    // Sorts the grid's own rows in place. As the sort is stable, rows equal in this column keep
    // the order of the sort before.
    sortRows(_rows, _columns[column].dataField, _columns[column].sortAs, _sorting->order);
    drawHeaders();
    resetBody(0);
}

void DataGrid::drawHeaders() {
    _headers->removeChildren();
    for (const Span& span : spans())
        _headers->addChild(makeHeader(span))->setX(span.x);
}

Ptr<Sprite> DataGrid::makeHeader(const Span& span) {
    const double faceHeight = kHeaderHeight - kHeaderRuleHeight;
    const bool sorted = _sorting && _sorting->column == span.column;

    auto header = make<Sprite>();
    header->drawBox({0, 0, span.width, faceHeight},
                    {.fill = Fill{.color = look::kPaper, .bottomColor = sorted ? look::kGold : look::kPaperShade}});
    header->drawBox({0, faceHeight, span.width, kHeaderRuleHeight}, {.fill = Fill{look::kDarkGreen}});
    if (span.x > 0)
        header->drawBox({0, 0, 1, faceHeight}, kRule);
    if (sorted)
        drawSortArrow(*header, {span.width / 2, kHeaderHeight - kArrowRise}, _sorting->order);

    const auto title = header->add<CellRenderer>(span.width, faceHeight, _format.header);
    title->setListData({.column = span.column, .label = _columns[span.column].headerText});
    header->setHandCursor(true);
    header->onTap(*this, [this, column = span.column] { sortBy(column); });
    return header;
}

void DataGrid::resetBody(double scrollPosition) {
    _pane->content().removeChildren();
    _built.clear();
    // The limit must be set before `scrollTo`, which clamps to it. With 20 rows of 40 in a body of
    // 352 it is 448; a list shorter than the body gives a negative number, which the pane takes as
    // 0.
    _pane->setMaxScrollPosition(static_cast<double>(_rows.size()) * _format.rowHeight - bodyHeight());
    _pane->scrollTo(scrollPosition);
    // `scrollTo` notifies only when the position changes, so the rows are asked for here as well.
    // If it did notify, they are marked as built and this adds nothing.
    buildRowsInView();
}

void DataGrid::buildRowsInView() {
    const auto rowAt = [this](double y) { return static_cast<std::size_t>(y / _format.rowHeight); };
    const double top = _pane->scrollPosition();
    // One past the row at the body's bottom edge. With rows of 40, position 100 and a body of 352,
    // rows 2 to 11 are built. The row height must be above 0, since `rowAt` divides by it.
    const std::size_t end = rowAt(top + bodyHeight()) + 1;
    // Only ever grows, so scrolling back up does not forget rows that are already there.
    _built.resize(std::max(_built.size(), end));
    for (std::size_t index = rowAt(top); index < end; ++index) {
        if (!_built[index])
            _pane->content().addChild(makeRow(index))->setY(static_cast<double>(index) * _format.rowHeight);
        _built[index] = true;
    }
}

Ptr<Sprite> DataGrid::makeRow(std::size_t index) {
    auto row = make<Sprite>();
    if (index % 2 == 1)
        row->drawBox({0, 0, _box.width, _format.rowHeight}, {.fill = Fill{kStripeColor}});
    // The stripes go on below the last row, so that a short or empty list still looks like a table.
    if (index >= _rows.size())
        return row;

    for (const Span& span : spans()) {
        const DataGridColumn& column = _columns[span.column];
        const auto cell = row->addChild(column.cellRenderer(span.width, _format.rowHeight, _format.cell));
        cell->setX(span.x);
        // The row must be given first, because `setListData` draws the cell at once and a renderer
        // may read `data`.
        cell->setData(_rows[index]);
        cell->setListData({index, span.column, _rows[index][column.dataField].text()});
        cell->onTap(*this, [this, cell = cell.get()] { cellTapped.notify(cell->data(), cell->listData().column); });
    }

    // Added after the cells to lie over whatever they draw, and deaf to the mouse so that it takes
    // no taps from them.
    const auto rule = row->add<Sprite>();
    rule->drawBox({0, _format.rowHeight - 1, _box.width, 1}, kRule);
    rule->setMouseEnabled(false);
    return row;
}

} // namespace briscola
