/*
 * Tests the friends' ladder against canned server replies, from the friend list through the
 * request to the rows, their colours and what a tap on them does. The fixture prepares one ladder
 * reply and one list of received votes; openAndLoad then opens the form and lets the loading
 * finish, so a test that needs other replies or another friend list sets them first. Several tests
 * put a StandInPage in place to see what the form asks of the web page around it. The votes list
 * is a second form in the same layer, filled by its own request.
 */
#include "LadderTest.h"
#include "Mobile/Viewer/Ladder/HitVotiRicevutiMob.h"
#include "Mobile/Viewer/Ladder/formGetLadderFriendsMob.h"
#include "support/fixtures/StandInPage.h"

namespace briscola::test {
namespace {

using namespace testing;

constexpr const char* kInvitation = "Fai click qui per aggiungere i tuoi Amici";
constexpr std::size_t kReload = 4;

class FriendsLadder : public LadderTest {
protected:
    FriendsLadder() {
        pubSettings().friendlist = "8,9";
        // The replies list the players from the lowest score up, while the screen has to show the
        // highest first. The fourth value has seven fields instead of eight; its 1500 points would
        // put it on top, so its absence from the names shows that it was dropped.
        network.answer("FGetLadderY", {{"1", "Low;;http://people.test/9;9;990;1;0;0"},
                                       {"2", "Me;;http://people.test/7;7;1100;2;3;0"},
                                       {"3", "High;;http://people.test/8;8;1300;3;4.50;0"},
                                       {"4", "General form;;;1;1500;4;0"}});
        // The first two values count, even with a fifth field, and the third is too short. Their
        // votes 4 and 5 give the average (4 + 5) / 2 = 4.5 that a later test expects.
        network.answer("getVotiRicevuti", {{"1", "<i>Ada</i>;http://pics.test/1;http://people.test/1;4"},
                                           {"2", "Bea;ftp://http.test/2;file:///etc/passwd;5;more"},
                                           {"3", "too;short"}});
    }

    void openAndLoad() {
        open<formGetLadderFriendsMob>();
        settle();
    }

    // Relies on the votes form being the last child of the layer; the cast to a reference throws
    // if anything else was added after it.
    HitVotiRicevutiMob& votes() const { return dynamic_cast<HitVotiRicevutiMob&>(*layer->children().back()); }
    void tapOwnVotes() { tap(cell(1, 6)); }

    /// Near the bottom right corner, where a cell shows its fill and nothing else.
    Color fillOf(const CellRenderer& cell) {
        const Rect box = cell.stageBounds();
        return colorAt({box.right() - 5, box.y + 77});
    }
};

TEST_F(FriendsLadder, WithoutFriendsItAsksForNoLadderButStillLeadsOn) {
    // A single id without a comma counts as no friends here, so neither another view nor the
    // reload button may send a query.
    pubSettings().friendlist = "12";
    openAndLoad();
    choose("Mensile");
    tap(button(kReload));
    EXPECT_THAT(queries(), IsEmpty());
    EXPECT_FALSE(loading() || grid().enabled() || button(kReload).enabled() || shows(kInvitation));
    EXPECT_TRUE(button(1).enabled());

    mobSettings().tab_selected = E_TAB::E_MAIN;
    tapText("Tutti");
    EXPECT_FALSE(layer->visible());
    EXPECT_THAT(events, ElementsAre("LADDER_ALL_MOB"));
    EXPECT_EQ(mobSettings().tab_selected, E_TAB::E_CLASSIFICA);
}

TEST_F(FriendsLadder, AShortListIsMadeUpWithInvitationsThatRankAsAThousandPoints) {
    openAndLoad();
    EXPECT_EQ(network.last("FGetLadderY")["friendlist"], "8,9");
    EXPECT_EQ(network.last("FGetLadderY")["pid"], "7");
    std::vector<std::string> names{"High", "Me"};
    // Two names grown to 19 make 17 invitations, and Low is the twentieth row. An invitation ranks
    // as 1000 points, which puts it below Me with 1100 and above Low with 990.
    names.resize(19, kInvitation);
    names.emplace_back("Low");
    EXPECT_EQ(column("Nome"), names);
    EXPECT_EQ(column("Posizione").front(), "1");
    EXPECT_EQ(column("Posizione").back(), "20");
    EXPECT_GT(network.count(pubSettings().serveraddress + PubSettings::picmisterx), 0);

    choose("Generale");
    EXPECT_THAT(queries(), SizeIs(2)) << "invitations do not make a view worth caching";
    network.answerText("FGetLadderY", "<html>");
    choose("Generale");
    EXPECT_THAT(grid().rows(), IsEmpty());
}

TEST_F(FriendsLadder, OnlyReloadAsksForACachedViewAgain) {
    network.answer("FGetLadderY", players("all", 25, "0;0"));
    network.answer("FGetLadderW", players("week", 9, "0;0"));
    openAndLoad();
    EXPECT_THAT(grid().rows(), SizeIs(25));
    choose("Settimanale");
    choose("Settimanale");
    EXPECT_THAT(grid().rows(), SizeIs(20));
    EXPECT_THAT(queries(), ElementsAre("FGetLadderY", "FGetLadderW"));

    // The second tap comes while the first reload is still under way and sends nothing. After the
    // reload the weekly view is cached again, but the general one, cached before, has to be asked
    // for anew: reloading one view forgets the other as well.
    tap(button(kReload));
    tap(button(kReload));
    settle();
    choose("Settimanale");
    choose("Generale");
    EXPECT_THAT(queries(), ElementsAre("FGetLadderY", "FGetLadderW", "FGetLadderW", "FGetLadderY"));
}

TEST_F(FriendsLadder, CellsTellPlayersFromInvitationsAndTheOwnVotesFromOthers) {
    openAndLoad();
    EXPECT_EQ(fillOf(cell(0, 1)), 0xCCFF99);
    EXPECT_EQ(fillOf(cell(2, 1)), 0xFFEBCD);
    EXPECT_THAT(shownTexts(), IsSupersetOf({"4.5", "3 Vedi chi ti ha votato"}));
    // Takes the middle byte of the colour: 0xCCFF99 gives 0xFF. Only the own votes cell, in row 1,
    // falls below 0xB0.
    const auto green = [this](std::size_t row) { return fillOf(cell(row, 6)) >> 8 & 0xFF; };
    EXPECT_EQ(green(0), 0xFF);
    EXPECT_LT(green(1), 0xB0) << "orange";

    // Now the own row comes first but has no votes, so its cell must lose both the orange and the
    // link text. The other row's rating is no number and must not show up as NaN.
    network.answer("FGetLadderY", {{"1", "Me;;;7;1200;1;0;0"}, {"2", "Ada;;;8;1100;2;junk;0"}});
    choose("Generale");
    EXPECT_EQ(green(0), 0xFF);
    EXPECT_THAT(shownTexts(), Each(Not(AnyOf(Eq("0"), HasSubstr("Vedi"), HasSubstr("NaN")))));
}

TEST_F(FriendsLadder, AnyCellButTheVoteOpensTheProfileOrInvitesThroughThePage) {
    openAndLoad();
    // The vote of another player and, while there is no page, an invitation do nothing; the one
    // opened address belongs to the third tap.
    tap(cell(0, 6));
    tap(cell(2, 1));
    tap(cell(0, 4));
    EXPECT_THAT(host.openedUrls, ElementsAre("http://people.test/8"));
    EXPECT_FALSE(votes().visible());

    StandInPage page;
    tap(cell(2, 0));
    tapOwnVotes();
    EXPECT_THAT(page.calls, ElementsAre("renderRequestDiv|'Briscola'| Vieni a giocare con me a Briscola!",
                                        "TrackAction|Classifica|VotiRicevuti"));
}

TEST_F(FriendsLadder, ItWaitsOnceForThePageToDeliverTheFriendList) {
    StandInPage page;
    pubSettings().friendlist.reset();
    openAndLoad();
    EXPECT_TRUE(loading());
    EXPECT_THAT(page.calls, ElementsAre("LoadFriendList"));

    page.report("friendListLoaded", {"8,9"});
    advance(2199ms);
    EXPECT_THAT(queries(), IsEmpty());
    settle();
    EXPECT_TRUE(shows("High") && !loading());

    // This time the page never reports a list. The form asks for it once more and stops loading
    // within the ten seconds instead of asking again and again.
    pubSettings().friendlist.reset();
    tap(button(kReload));
    advance(10s);
    EXPECT_THAT(page.calls, SizeIs(2));
    EXPECT_FALSE(loading());
}

TEST_F(FriendsLadder, TheOwnVoteCellOpensTheVotesListOnceThatIsRead) {
    network.hold("getVotiRicevuti");
    openAndLoad();
    EXPECT_EQ(network.last("getVotiRicevuti")["FBID"], "7");
    tapOwnVotes();
    EXPECT_FALSE(votes().visible());

    network.release("getVotiRicevuti");
    settle();
    tapOwnVotes();
    EXPECT_EQ(votes().avg_voti, 4.5);
    EXPECT_TRUE(shows("<i>Ada</i>") && !loading());
    EXPECT_EQ(network.sent().back().name, "http://pics.test/1");
    EXPECT_EQ(fillOf(cell(1, 1)), PubSettings::colorVediVoti);

    // Bea's row is tapped first. Her address is a file and not a web address, so only Ada's may be
    // in the list of opened ones.
    tap(cell(1, 0));
    tap(cell(0, 1));
    EXPECT_THAT(host.openedUrls, ElementsAre("http://people.test/1"));
    tapText("Chiudi");
    EXPECT_FALSE(votes().visible());
}

TEST_F(FriendsLadder, AnEmptyOrGarbledVotesListCountsAsReadButAFailedOneDoesNot) {
    const std::vector<std::tuple<std::string, int, bool>> cases{
        {"0=none", 200, true}, {"1=a;b;c&2=a;b;c;x", 200, true}, {"<html>", 200, false}, {"", 503, false}};
    for (const auto& [body, status, opens] : cases) {
        // Each case opens a new form, and votes() takes the last child of the layer, so what the
        // case before left there has to go first.
        layer->removeChildren();
        network.answerText("getVotiRicevuti", body, status);
        openAndLoad();
        tapOwnVotes();
        EXPECT_EQ(votes().visible(), opens) << body;
    }
}

TEST_F(FriendsLadder, ARotationScalesTheVotesListAsAWhole) {
    openAndLoad();
    EXPECT_EQ(votes().position(), (Point{5, 20}));
    rotate();
    ladder->onStage_OrientationChange();
    const auto near = [](double value) { return DoubleNear(value, 0.01); };
    EXPECT_THAT(votes().bounds(), FieldsAre(near(5), near(20), near(1270), near(520)));
    // The list keeps its own width of 710 and is stretched to 1270, a scale of about 1.79, rather
    // than laid out again.
    EXPECT_EQ(votes().myw, 710);
    EXPECT_EQ(network.count("getVotiRicevuti"), 1);
}

} // namespace
} // namespace briscola::test
