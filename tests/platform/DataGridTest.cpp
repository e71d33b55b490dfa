/*
 * Taps, drags and turns the wheel over a data grid at stage coordinates and checks which cells it
 * reports and how its rows are ordered. The fixture notes a reported tap as text such as Ada@0,
 * the row's name and the column's number, and order() lists the names as the rows now stand. The
 * header takes 48 of the height and a row 50, so y 70 falls in the first row shown.
 */
#include "Platform/Controls/DataGrid.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;

/// A grid of 400 by 348 at the stage's origin, with room for six rows.
class Grid : public ScreenTest {
protected:
    Grid() {
        grid->setSize(400, DataGrid::kHeaderHeight + 300);
        grid->cellTapped.connect(listener, [this](const GridRow& row, std::size_t column) {
            taps.push_back(row["name"].text() + "@" + std::to_string(column));
        });
    }

    void fill(int count) {
        GridRows rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({{"name", "row" + std::to_string(i)}, {"points", i}});
        grid->setRows(rows);
    }

    std::string order() const {
        std::string names;
        for (const GridRow& row : grid->rows())
            names += row["name"].text() + " ";
        return names;
    }

    Ptr<DataGrid> grid = stage().add<DataGrid>(std::vector<DataGridColumn>{{"name", "Name", 3},
                                                                           {.dataField = "id", .visible = false},
                                                                           {.dataField = "url", .width = 0},
                                                                           {"points", "Points", 1, SortAs::Number}},
                                               DataGrid::Format{.rowHeight = 50});
    std::vector<std::string> taps;
};

// Widths of 3, 0 and 1 split 400 at 300 and 600 at 450, and the taps land two pixels either side.
// The url column has width 0 but still takes number 1, so Points is 2. The tap at y 120 is below
// the only row and reports nothing.
TEST_F(Grid, ColumnsShareTheWidthAndOnlyAnInvisibleOneHasNoNumber) {
    grid->setRows({{{"name", "Ada"}, {"id", "secret"}, {"url", "secret"}, {"points", 5}}});
    EXPECT_FALSE(shows("secret"));
    tap({298, 70});
    tap({302, 70});
    tap({302, 120});
    grid->setSize(600, 300);
    tap({448, 70});
    tap({452, 70});
    EXPECT_THAT(taps, ElementsAre("Ada@0", "Ada@2", "Ada@0", "Ada@2"));
}

TEST_F(Grid, AHeaderSortsAsTextOrAsNumbersAndASecondTapReverses) {
    grid->setRows({{{"name", "bea"}, {"points", "10"}},
                   {{"name", "Dino"}, {"points", "junk"}},
                   {{"name", "Ada"}, {"points", "100"}},
                   {{"name", "Ciro"}, {"points", "9"}}});
    tapText("Points");
    // As numbers 9 comes before 10 and 100; junk is not a number and stays last in both
    // directions.
    EXPECT_EQ(order(), "Ciro bea Ada Dino ");
    tapText("Points");
    EXPECT_EQ(order(), "Ada bea Ciro Dino ");
    tapText("Name");
    EXPECT_EQ(order(), "Ada bea Ciro Dino ");
    tapText("Name");
    EXPECT_EQ(order(), "Dino Ciro bea Ada ");
    tap({10, 70});
    EXPECT_THAT(taps, ElementsAre("Dino@0"));
}

TEST_F(Grid, DraggingAndTheWheelReachBothEndsAndADragIsNoTap) {
    fill(20);
    drag({100, 300}, {100, 200});
    EXPECT_TRUE(taps.empty());
    // Dragging up by 100 hides two rows, so row3 is on top. The wheel then stops at 20 * 50 - 300
    // = 700, where y 345 is 997 into the rows, in row20.
    tap({100, 70});
    wheel({100, 200}, 100);
    tap({100, 345});
    grid->setSize(400, DataGrid::kHeaderHeight + 1000);
    tap({100, 70});
    EXPECT_THAT(taps, ElementsAre("row3@0", "row20@0", "row1@0"));
}

TEST_F(Grid, NewRowsAreShownFromTheTopAndOnlyThoseInViewAreBuilt) {
    fill(20);
    wheel({100, 200}, 100);
    fill(5000);
    tap({100, 70});
    EXPECT_THAT(taps, ElementsAre("row1@0"));
    EXPECT_FALSE(shows("row8"));
}

TEST_F(Grid, OneThatIsOffTakesNoTapsOnRowsOrHeaders) {
    fill(3);
    grid->setEnabled(false);
    tap({100, 70});
    tapText("Points");
    // The points already ascend, so a single tap that got through would go unnoticed; a second one
    // would reverse the rows.
    tapText("Points");
    EXPECT_TRUE(taps.empty());
    EXPECT_EQ(order(), "row1 row2 row3 ");
}

} // namespace
} // namespace briscola::test
