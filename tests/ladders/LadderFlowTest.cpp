/*
 * Runs the app from its home screen into the ladders and back, checking which rows and names a
 * player can see and reach by tapping. The fixture fills the ladders, brings the app home, and
 * gives simulated time to each choice so that replies and redraws are done before the next check.
 * The tests then read the grid, drag through it, rotate, or hold a reply back to see that the ways
 * home still work.
 */
#include "Platform/Controls/DataGrid.h"
#include "Platform/Display/ImageLoader.h"
#include "Utils/PubSettings.h"
#include "support/world/AppTest.h"
#include "support/world/Ladder.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using namespace testing;

/// The whole app, at home, with thirty players above its own on the real server's ladders.
class LadderFlow : public AppTest {
protected:
    LadderFlow() { reachHome(); }

    void choose(std::string_view label) {
        tapText(label);
        advance(300ms);
    }

    static DataGrid& grid() { return *shown<DataGrid>().at(0); }

    /// The name cells that a tap would reach.
    static std::set<std::string> namesInReach() {
        // A sorted set, so expected names are listed in alphabetical order and a name met again
        // after a drag counts once.
        std::set<std::string> names;
        for (const CellRenderer* cell : shown<CellRenderer>()) {
            if (cell->listData().column == 1 && !cell->data().empty() && reachable(*cell))
                names.insert(cell->listData().label);
        }
        return names;
    }

    // This initializer runs before the constructor body, so the ladders are filled by the time the
    // app reaches home.
    std::vector<std::string> ids = fillLadders(world, 30);
};

TEST_F(LadderFlow, TheGeneralLadderShowsTheOwnPlaceAndAllOfTheTopTwentyInBothOrientations) {
    choose("Classifica");
    choose("Tutti");
    EXPECT_THAT(namesInReach(), ElementsAre("Anna Rossi", "Giocatore 28", "Giocatore 29", "Giocatore 30"));
    // Thirty players stand above the own one, which puts it at place 31, in the last row.
    EXPECT_EQ(grid().rows().back()["Posizione"], "31");
    EXPECT_THAT(shown<ImageLoader>(), Each(Truly([](auto* picture) { return picture->content().width() > 0; })));

    choose("Primi 20");
    for (const char* period : {"Generale", "Mensile", "Settimanale"}) {
        choose(period);
        std::set<std::string> reached;
        // One view need not show twenty rows, so the names are gathered over eight upward drags of
        // 200 each.
        for (int stroke = 0; stroke < 8; ++stroke) {
            reached.merge(namesInReach());
            const Point middle = grid().stageBounds().center();
            drag(middle, {middle.x, middle.y - 200});
        }
        EXPECT_THAT(reached, AllOf(SizeIs(20), IsSupersetOf({"Giocatore 1", "Giocatore 20"}))) << period;
        // Turning after each period means the middle one is read in the other orientation than the
        // first and third.
        rotate();
        advance(1s);
    }
    EXPECT_THAT(host.openedUrls, IsEmpty()) << "a drag is no tap";
}

TEST_F(LadderFlow, BackAndTheHomeButtonLeadHomeFromEitherLadderEvenWhileItLoads) {
    // The reply stays held for the rest of the test, so a road that asks for it must lead home
    // without it.
    network.hold("GetLadderYMypos");
    // The empty road stays on the ladder that opens first; the last one goes to the other ladder
    // and returns. Each pass ends at home, where the next must start.
    const std::vector<std::vector<std::string>> roads{{}, {"Tutti"}, {"Tutti", "Amici"}};
    for (const bool byKey : {true, false}) {
        for (const auto& road : roads) {
            choose("Classifica");
            for (const std::string& label : road)
                choose(label);
            EXPECT_EQ(screen(), E_TAB::E_CLASSIFICA);
            EXPECT_FALSE(atHome());

            if (byKey)
                pressBack();
            else
                tap({50, 50});
            EXPECT_EQ(screen(), E_TAB::E_MAIN);
            EXPECT_TRUE(atHome() && shown<DataGrid>().empty());
        }
    }
}

TEST_F(LadderFlow, TheFriendsLadderIsEmptyOnAPhoneAndRanksTheFriendsOfAList) {
    choose("Classifica");
    EXPECT_THAT(grid().rows(), IsEmpty());

    // The list names the lower placed friend first, yet Giocatore 2 must top the grid: the order
    // comes from the places, not from the list.
    pubSettings().friendlist = ids.at(4) + "," + ids.at(1);
    choose("Generale");
    ASSERT_THAT(grid().rows(), SizeIs(20));
    EXPECT_EQ(grid().rows()[0]["Nome"], "Giocatore 2");
    EXPECT_EQ(grid().rows()[2]["Nome"], "Anna Rossi");

    tap({650, grid().y() + DataGrid::kHeaderHeight + 200});
    EXPECT_TRUE(shows("Gradimenti pubblici ricevuti"));
    // A single press leaves both the votes and the ladder.
    pressBack();
    EXPECT_TRUE(atHome());
}

} // namespace
} // namespace briscola::test
