#pragma once

#include "Platform/Controls/CellRenderer.h"

namespace briscola {

class ScrollPane;

using CellFactory = std::function<Ptr<CellRenderer>(double width, double height, const TextFormat&)>;

template <class Renderer>
CellFactory cellsOf() {
    return [](double width, double height, const TextFormat& format) { return make<Renderer>(width, height, format); };
}

struct DataGridColumn {
    std::string dataField;
    std::string headerText;
    /// The columns share the grid's width in these proportions. A column of width 0 shows nothing but has its number.
    double width = 1;
    SortAs sortAs = SortAs::Text;
    CellFactory cellRenderer = cellsOf<CellRenderer>();
    bool visible = true;
};

/// A table under a row of headers. A tap on a header sorts by that column, and a second one reverses the order. It has
/// no scroll bar: dragging and the wheel scroll it.
class DataGrid : public Sprite {
public:
    static constexpr double kHeaderHeight = 48;

    struct Format {
        double rowHeight = 0;
        TextFormat header;
        TextFormat cell;
    };

    DataGrid(std::vector<DataGridColumn> columns, const Format& format);

    /// With the cell's row, and its column as `ListData` counts it. A drag is no tap.
    Signal<const GridRow&, std::size_t> cellTapped;

    void setSize(double width, double height);

    /// In the order shown.
    const GridRows& rows() const { return _rows; }
    /// Shows `rows` in their own order, from the top.
    void setRows(GridRows rows);

    /// A grid that is off has dimmed headers, and hears no taps and no drags.
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);

private:
    struct Sorting {
        std::size_t column;
        SortOrder order;
    };
    /// A column that takes up room.
    struct Span {
        std::size_t column;
        double x;
        double width;
    };

    double bodyHeight() const { return _box.height - kHeaderHeight; }
    std::vector<Span> spans() const;
    void sortBy(std::size_t column);
    void drawHeaders();
    Ptr<Sprite> makeHeader(const Span& span);
    void resetBody(double scrollPosition);
    void buildRowsInView();
    Ptr<Sprite> makeRow(std::size_t index);

    std::vector<DataGridColumn> _columns;
    Format _format;
    Rect _box;
    GridRows _rows;
    std::optional<Sorting> _sorting;
    bool _enabled = true;
    /// By row index. A row is built when it first scrolls into view, so a long list costs no more than a short one.
    std::vector<bool> _built;
    Ptr<ScrollPane> _pane;
    Ptr<Sprite> _headers;
};

} // namespace briscola
