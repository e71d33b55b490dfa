/*
 * Tests the ladder of all players: which query each view and range sends, which values become
 * rows, when a view comes from the cache, and what a late or failed reply does. The fixture gives
 * each reply its own name prefix, so the first name in the grid tells which reply is on the
 * screen. Tests that look at the moment of loading open the form without settling, and hold a
 * reply back to let the user change the view meanwhile. The list of queries then shows whether the
 * cache was used.
 */
#include "LadderTest.h"
#include "Mobile/Viewer/Ladder/formGetLadderMob.h"

namespace briscola::test {
namespace {

using namespace testing;

class GeneralLadder : public LadderTest {
protected:
    GeneralLadder() {
        // The row counts lie on both sides of the cache's limit: views of nine rows or more are
        // kept, while the eight of the month are asked for each time.
        network.answer("GetLadderYMypos", players("near", 9));
        network.answer("GetLadderY", players("top", 20));
        network.answer("GetLadderMMypos", players("month", 8));
        network.answer("GetLadderWMypos", players("week", 9));
    }

    void openAndLoad() {
        open<formGetLadderMob>();
        settle();
    }
};

TEST_F(GeneralLadder, OpensOnTheOwnPositionWithOneRequestAndTheToggleNamesTheOtherRange) {
    open<formGetLadderMob>();
    EXPECT_TRUE(loading());
    EXPECT_FALSE(grid().enabled() || button(4).enabled() || button(5).enabled());
    settle();
    EXPECT_FALSE(loading());
    EXPECT_TRUE(grid().enabled() && button(4).enabled() && button(5).enabled());
    EXPECT_EQ(network.last("GetLadderYMypos").variables,
              (Variables{{"REQUEST", "dl"}, {"dlRequest", "q"}, {"query", "GetLadderYMypos"}, {"pid", "7"}}));
    EXPECT_TRUE(shows("near1"));

    // The range outlasts a change of view: after this the weekly and the monthly query go out
    // without Mypos.
    choose("Primi 20");
    EXPECT_TRUE(shows("top1") && shows("Mia posizione"));
    choose("Settimanale");
    // Among these buttons, enabled marks the view that is on and not what can be tapped, for
    // Mensile is chosen next and still sends its query.
    EXPECT_TRUE(button(2).enabled());
    EXPECT_FALSE(button(1).enabled() || button(3).enabled());
    choose("Mensile");
    EXPECT_THAT(queries(), ElementsAre("GetLadderYMypos", "GetLadderY", "GetLadderW", "GetLadderM"));
}

TEST_F(GeneralLadder, OnlyValuesOfSevenFieldsAreRowsAndTheyStandInTheOrderOfTheirPositions) {
    // Three values have seven fields. d has six, e has eight because of the semicolon in its name,
    // and f is empty, so these are dropped. Positions are compared as numbers: 9 comes before 10,
    // which as text would be the other way round, and the unreadable x goes last.
    network.answer("GetLadderYMypos", {{"a", "ten;;;1;5;10;0"},
                                       {"b", "garbled;;;;;x;"},
                                       {"c", "nine;;;2;6;9;0"},
                                       {"d", "short;;;3;7;1"},
                                       {"e", "semi;colon;;;4;8;2;0"},
                                       {"f", ""}});
    openAndLoad();
    EXPECT_THAT(column("Nome"), ElementsAre("nine", "ten", "garbled"));
    EXPECT_THAT(column("Punteggio"), ElementsAre("6", "5", ""));
}

TEST_F(GeneralLadder, AViewOfMoreThanEightRowsComesBackFromTheCacheInItsOwnOrder) {
    openAndLoad();
    tapText("Punteggio");
    EXPECT_EQ(column("Nome").at(0), "near9");
    // With eight rows the month is not cached, so choosing it twice sends two queries.
    choose("Mensile");
    choose("Mensile");

    tapText("Generale");
    // A cached view appears after 200 ms and not at once; until then the grid is empty and counts
    // as loading.
    advance(199ms);
    EXPECT_TRUE(loading() && grid().rows().empty());
    advance(1ms);
    EXPECT_FALSE(loading());
    EXPECT_EQ(column("Nome").at(0), "near1");
    EXPECT_THAT(queries(), ElementsAre("GetLadderYMypos", "GetLadderMMypos", "GetLadderMMypos"));

    // Mensile is chosen before those 200 ms are over, so the pending cached view must not replace
    // it later.
    tapText("Generale");
    choose("Mensile");
    EXPECT_EQ(column("Nome").at(0), "month1") << "the cached view was left before it showed";
}

TEST_F(GeneralLadder, TheReplyForAViewThatWasLeftIsDroppedAndTheNewViewLoadsAtOnce) {
    network.hold("GetLadderYMypos");
    open<formGetLadderMob>();
    choose("Settimanale");
    EXPECT_TRUE(loading());
    // While the first reply is outstanding the weekly query waits. It goes out when that reply
    // arrives, and the reply itself is not cached, which is why Generale asks again at the end.
    EXPECT_THAT(queries(), SizeIs(1));

    network.release("GetLadderYMypos");
    settle();
    EXPECT_EQ(column("Nome").at(0), "week1");
    choose("Generale");
    EXPECT_THAT(queries(), ElementsAre("GetLadderYMypos", "GetLadderWMypos", "GetLadderYMypos"));
}

TEST_F(GeneralLadder, ACachedViewShowsWhileAnotherIsAwaitedAndALateReplyLeavesItAlone) {
    openAndLoad();
    network.hold("GetLadderWMypos");
    choose("Settimanale");
    choose("Generale");
    EXPECT_TRUE(shows("near1") && grid().enabled());

    network.release("GetLadderWMypos");
    advance(50ms);
    EXPECT_TRUE(shows("near1"));
    EXPECT_FALSE(loading());
    EXPECT_THAT(queries(), SizeIs(2));
}

TEST_F(GeneralLadder, AFailedOrUnreadableReplyLeavesAnEmptyWorkingScreenThatAsksAgain) {
    network.fail("GetLadderYMypos");
    openAndLoad();
    EXPECT_THAT(host.traces, Contains("Error loading URL. HTTP 503"));
    // Each pass checks the screen that the reply before it left and then asks for the next body,
    // so the last body is checked after the loop. The opening and three choices make four queries.
    for (const char* body : {"<html>", "", "1=%zz"}) {
        EXPECT_TRUE(grid().rows().empty() && grid().enabled() && !loading()) << body;
        network.answerText("GetLadderYMypos", body);
        choose("Generale");
    }
    EXPECT_TRUE(grid().rows().empty() && grid().enabled() && !loading());
    EXPECT_THAT(queries(), SizeIs(4));
}

TEST_F(GeneralLadder, NamesAreNeverMarkupAndOnlyWebAddressesAreLoadedOrOpened) {
    network.answer("GetLadderYMypos", {{"1", "<b>Ada</b>;https://pics.test/1;https://people.test/1;1;9;1;0"},
                                       {"2", "Bea;file:///http/x.png;javascript:open('http');2;8;2;0"}});
    openAndLoad();
    EXPECT_TRUE(shows("<b>Ada</b>"));
    EXPECT_EQ(network.sent().back().name, "https://pics.test/1");

    tap(cell(0, 0));
    // Neither this column nor the first opens a profile, and Bea's address is a script. The list
    // stays empty until the name with a web address is tapped.
    tap(cell(0, 5));
    tap(cell(1, 1));
    EXPECT_THAT(host.openedUrls, IsEmpty());
    EXPECT_THAT(host.traces, Contains("Error occurred!"));
    tap(cell(0, 1));
    EXPECT_THAT(host.openedUrls, ElementsAre("https://people.test/1"));
}

TEST_F(GeneralLadder, ItCanBeLeftWhileLoadingAndTheReplyStillFillsTheCache) {
    open<formGetLadderMob>();
    tap(button(0));
    EXPECT_TRUE(layer->visible()) << "hiding is the host's job";
    // Unlike the exit button, which only sends its event, this one hides the layer itself.
    choose("Amici");
    EXPECT_FALSE(layer->visible());
    EXPECT_THAT(events, ElementsAre("EXIT_LADDER_MOB", "LADDER"));

    // Coming back shows the rows without a second query: the one sent at opening is enough,
    // although the form was hidden in between.
    ladder->renderobject(true);
    ladder->refreshGrid();
    settle();
    EXPECT_TRUE(shows("near1"));
    EXPECT_THAT(queries(), SizeIs(1));
}

TEST_F(GeneralLadder, ItLaysItselfOutAgainAfterARotationAndKeepsTheBannerFree) {
    openAndLoad();
    EXPECT_EQ(grid().bounds(), (Rect{10, 180, 700, 935}));
    EXPECT_EQ(button(1).position(), (Point{131, 10}));
    EXPECT_EQ(button(5).position(), (Point{595, 10}));

    rotate();
    // The test passes the rotation on to the form itself. The grid keeps its margin of 10 and
    // grows from 700 to 1260 in width, while its height shrinks from 935 to 455.
    ladder->onStage_OrientationChange();
    EXPECT_EQ(grid().bounds(), (Rect{10, 100, 1260, 455}));
    EXPECT_EQ(button(5).position(), (Point{1065, 10}));
    EXPECT_EQ(button(5).getheight(), 80);
    // The exit picture, fitted to the taller button of the portrait stage, would stand out of it.
    EXPECT_DOUBLE_EQ(button(0).bounds().height, button(5).bounds().height);
    EXPECT_EQ(colorAt({1270, 710}), 0xB20000);
    EXPECT_EQ(cell(0, 1).width(), 720);
}

} // namespace
} // namespace briscola::test
