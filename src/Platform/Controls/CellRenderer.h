#pragma once

#include "Platform/Controls/GridRows.h"
#include "Platform/Display/Sprite.h"
#include "Platform/Display/TextField.h"

namespace briscola {

/// Where a cell stands in its grid.
struct ListData {
    std::size_t row = 0;
    /// Counts the columns of width 0, but not those that are not `visible`.
    std::size_t column = 0;
    /// The row's text for that column.
    std::string label;
};

/// One cell of a DataGrid. This one shows its label; a subclass draws whatever it likes.
class CellRenderer : public Sprite {
public:
    CellRenderer(double width, double height, const TextFormat& format);

    const GridRow& data() const { return _data; }
    void setData(GridRow row) { _data = std::move(row); }

    const ListData& listData() const { return _listData; }
    /// Draws the cell afresh, from the row given before.
    void setListData(ListData listData);

protected:
    virtual void drawCell();

    const Rect& box() const { return _box; }
    void fillBox(Color color);
    /// Plain text in the grid's format, from `left` to the cell's right side and centred in its height.
    void addLabel(std::string_view text, double left = 0);
    /// A picture from the web at the cell's left side, and `text` beside it.
    void addPictureAndLabel(const std::string& url, double pictureSide, std::string_view text);

private:
    Rect _box;
    TextFormat _format;
    GridRow _data;
    ListData _listData;
};

} // namespace briscola
