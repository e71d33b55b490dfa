/*
 * Covers the championship's wording, its home screen and the palmares, the list of past results.
 * The text tests call the functions directly, while the others open the form through
 * ChampionshipTest and act as a player would, with scripted replies. Much of it concerns awkward
 * moments: rotation while a request is pending, broken replies, and leaving before the answer
 * arrives. The palmares tests go through reopen, which loads the list afresh for each reply.
 */
#include "ChampionshipTest.h"
#include "Mobile/Viewer/Campionato/CampionatoTexts.h"

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using ChampionshipHome = ChampionshipTest;

TEST(ChampionshipTexts, NameTheWindowsAndWhatPointsAreWorth) {
    // Factors 2 and 3 have words of their own, 10 is written as a number, and 1 means that the
    // points count without a bonus.
    for (const auto& [factor, worth] : {std::pair{2, "raddoppiati in"},
                                        {3, "triplicati in"},
                                        {10, "moltiplicati per 10 in"},
                                        {1, "validi anche per la"}}) {
        // Each window lasts one hour, and one that starts at 23 is written as ending at 24, not at
        // 0.
        const Campionato campionato{.starthour1 = 13, .starthour2 = 23, .pointsfactor = factor};
        EXPECT_THAT(CampionatoTexts::_getInfoCamp(&campionato),
                    EndsWith("negli orari 13-14 e 23-24. Arricchisci di coppe il tuo palmares! I punti guadagnati "
                             "saranno " +
                             std::string(worth) + " classifica generale"));
    }
    EXPECT_THAT(CampionatoTexts::rules(14, 21), HasSubstr("negli orari 14-15 e 21-22.</li>"));
    // A start hour of 0 in either place switches to the general wording without hours.
    EXPECT_THAT(CampionatoTexts::rules(0, 21), HasSubstr("2 finestre temporali"));
    EXPECT_THAT(CampionatoTexts::rules(14, 0), HasSubstr("2 finestre temporali"));
}

TEST_F(ChampionshipHome, WithoutAChampionshipOffersOnlyThePalmaresAndGeneralRules) {
    openHome(nullptr);
    EXPECT_TRUE(shows("Torna lunedì prossimo"));
    EXPECT_FALSE(shows("Entra"));
    EXPECT_TRUE(shows("Palmares"));
    tap(infoIcon());
    choose("Ok");

    form->aggiornaCampionato(week());
    EXPECT_TRUE(shows("13-14 e 21-22"));
    tap(infoIcon());
    EXPECT_TRUE(shows("2 finestre temporali"));
}

TEST_F(ChampionshipHome, TheRulesBlockTheScreenAndOutlastARotation) {
    openHome();
    // A tap on the top bar between the icons must not open the rules.
    tap({360, 50});
    EXPECT_FALSE(shows("Si gioca"));
    tap(infoIcon());
    rotate();
    tap(kBackIcon);
    // The open box has to swallow the tap on the back icon; the same tap counts once the box is
    // closed.
    EXPECT_EQ(closings, 0);
    EXPECT_TRUE(shows("Si gioca dal lunedì al venerdì negli orari 13-14 e 21-22."));
    choose("Ok");
    tap(kBackIcon);
    EXPECT_EQ(closings, 1);
}

TEST_F(ChampionshipHome, EnteringAsksOnceAndSurvivesARotation) {
    openHome();
    // The unreadable "0" field makes the named fields count. Points of 8.9 are cut to 8, the 5
    // games are taken as they are, and "many" participants become 0.
    network.answer("entraCamp", {{"0", "n"}, {"POINTS", "8.9"}, {"NUM_GAMES", 5}, {"NUMG", "many"}});
    network.hold("entraCamp");
    choose("Entra");
    EXPECT_TRUE(shows("Attendi caricamento campionato..."));
    rotate();
    EXPECT_FALSE(shows("Attendi"));
    // The rotation has removed the wait text, but the request is still pending, so this tap must
    // not send a second one.
    choose("Entra");
    ASSERT_EQ(network.count("entraCamp"), 1);
    EXPECT_EQ(network.last("entraCamp")["CAMPID"], "31");

    network.release("entraCamp");
    advance(1s);
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
    EXPECT_THAT(shownTexts(), testing::IsSupersetOf({"Punti: 8", "Partite Giocate: 5/50", "Partecipanti: 0"}));
}

TEST_F(ChampionshipHome, AFailedEntryLeavesTheScreenUsable) {
    openHome();
    // A failed request, a reply without the "0" field and a page instead of data must all leave
    // the player on the home screen, free to try again.
    for (const auto& [body, status] : {std::pair{"", 503}, {"POINTS=3", 200}, {"<html>", 200}}) {
        network.answerText("entraCamp", body, status);
        choose("Entra");
        EXPECT_FALSE(shows("Attendi")) << body;
        EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_HP) << body;
    }
    // A standing with a single number is accepted; the missing participants count as 0.
    network.answer("entraCamp", {{"0", "6"}});
    choose("Entra");
    EXPECT_THAT(shownTexts(), testing::IsSupersetOf({"Punti: 6", "Partecipanti: 0"}));
}

TEST_F(ChampionshipHome, AnEntryAnsweredAfterThePlayerHasLeftDoesNotTakeTheBackKey) {
    openHome();
    network.answer("entraCamp", {{"0", "12;3;0;40"}});
    // tapText lets no time pass, unlike choose, so the reply is still on its way when the player
    // moves to another tab.
    tapText("Entra");
    mobSettings().tab_selected = E_TAB::E_MAIN;
    advance(1s);
    EXPECT_EQ(screen(), E_TAB::E_MAIN);
    EXPECT_FALSE(shows("Gioca Subito"));
}

TEST_F(ChampionshipHome, BothButtonsStayUsableOnEveryStage) {
    openDetail();
    for (const auto& [width, height] : {std::pair{480, 800}, {800, 480}, {1280, 720}, {1080, 1920}}) {
        resize(width, height);
        for (const ButtonOption* button : shown<ButtonOption>()) {
            // The allowance of 1 is for rounding: on a stage 800 high the buttons must be at least
            // 79 high and end by 640.
            EXPECT_GE(button->getheight(), height / 10 - 1) << width;
            EXPECT_LE(button->stageBounds().bottom(), height - 160) << width;
        }
    }
}

struct Palmares : ChampionshipTest {
    Palmares() { openHome(); }

    // Closes the list if it is open, then loads it again with the given reply. The loading sign
    // must be gone afterwards, whether or not the reply was usable.
    void reopen(const std::string& body, int status = 200) {
        form->chiudiCampionatiHistory();
        network.answerText("getMyHistory", body, status);
        choose("Palmares");
        EXPECT_FALSE(loading()) << body;
    }

    static bool invites() { return shows("Partecipa ai campionati settimanali!"); }
};

TEST_F(Palmares, ListsResultsNewestFirstAndLeadsBack) {
    // The rows arrive out of order. A surplus field is ignored, values that are not numbers become
    // 0, and the row with only two fields is dropped.
    reopen("a=2015-12-21 00:00:00;4;10&b=2016-3-7 00:00:00;1;30;more&c=2016-2-29 00:00:00;x;&d=short;row");
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_HISTORY);
    EXPECT_EQ(network.last("getMyHistory")["PLAYERID"], "7");
    EXPECT_THAT(rows(), ElementsAre("7-3-2016 1 cup 30", "29-2-2016 0 0", "21-12-2015 4 10"));
    drag({300, 900}, {300, 300});
    EXPECT_DOUBLE_EQ(rowsScrolled(), 1);

    rotate();
    // Rows are a seventh of the stage height and start 5 down, so the third is at 5 + 2 * 102.86 =
    // 210.7 on a stage 720 high.
    EXPECT_NEAR(shown<ListRow>().at(2)->y(), 5 + 2 * 720.0 / 7, 0.01);
    EXPECT_NEAR(shown<ListRow>().at(2)->width(), 1250, 1);
    tap(kBackIcon);
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_HP);
    EXPECT_THAT(rows(), IsEmpty());
}

TEST_F(Palmares, ReachesTheOldestOfThousandsOfResults) {
    constexpr int kResults = 3000;
    std::string body;
    for (int week = 0; week < kResults; ++week) {
        // Builds 48 results a year, four a month on days 22, 15, 8 and 1, going back in time. Week
        // 2999 is number 23 of the 63rd year, which gives 1-7-1964 and a last field of 99.
        const int ofYear = week % 48;
        body += "w" + std::to_string(week) + "=" + std::to_string(2026 - week / 48) + "-" +
                std::to_string(12 - ofYear / 4) + "-" + std::to_string(22 - 7 * (ofYear % 4)) + " 00:00:00;4;" +
                std::to_string(week % 100) + "&";
    }
    reopen(body);
    EXPECT_EQ(rows().at(0), "22-12-2026 4 0");
    const ScrollPane& pane = *shown<ScrollPane>().at(0);
    // Far enough to reach the end of the list in one turn of the wheel.
    wheel(pane.stageBounds().center(), 100 * kResults);
    EXPECT_EQ(rows().back(), "1-7-1964 4 99");
    const ListRow& last = *shown<ListRow>().back();
    EXPECT_TRUE(reachable(last));
    for (const auto& part : last.children()) {
        if (const auto* field = dynamic_cast<const TextField*>(part.get())) {
            // The last row's text must lie wholly inside the pane, not just the top of the row.
            EXPECT_LE(field->stageBounds().y + field->textHeight(), pane.stageBounds().bottom()) << field->text();
        }
    }
    // Only the rows in view and up to two more may exist, however long the list is.
    EXPECT_LE(shown<ListRow>().size(), pane.height() / ListRow::getH() + 2);
}

TEST_F(Palmares, InvitesToPlayOnlyWhenThereIsSurelyNoResult) {
    // An explicit "no result" or nothing but incomplete rows brings the invitation. An error, a
    // page, or a complete row with an unreadable date leaves the matter open, so the list stays
    // empty without it.
    for (const auto& [body, invitation] : {std::pair{"-1=0", true},
                                           {"-1=norow", true},
                                           {"-1=", true},
                                           {"a=short;row", true},
                                           {"-1=error&a=2016-3-7 00:00:00;1;30", false},
                                           {"a=2016-3-7 00:00:00;1;30&b=yesterday;2;8", false},
                                           {"<html>", false}}) {
        // Starting each case from a list with a result makes sure that no invitation is left over
        // from the case before.
        reopen("a=2016-3-7 00:00:00;1;30");
        ASSERT_FALSE(invites());
        reopen(body);
        EXPECT_THAT(rows(), IsEmpty()) << body;
        EXPECT_EQ(invites(), invitation) << body;
    }
    reopen("-1=0");
    // The failed request brings no news, so the invitation earned by the earlier reply must
    // remain, even after a rotation.
    reopen("", 503);
    rotate();
    EXPECT_TRUE(invites());
}

} // namespace
} // namespace briscola::test
