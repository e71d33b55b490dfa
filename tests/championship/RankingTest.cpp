/*
 * Feeds canned server replies to the partial and final championship rankings and checks the rows,
 * scroll position and requests that follow. A row is text of the form name;id;points, with
 * optional fields after that. The partial ranking sorts the rows and numbers them itself, while
 * the final one goes by the position sent as the fourth field. In the fixtures a reply has to be
 * set before the button or call that asks for it, because the screen loads as soon as it is told
 * to.
 */
#include "ChampionshipTest.h"
#include "Mobile/Viewer/Campionato/CampionatoClassifica.h"
#include "Mobile/Viewer/Campionato/Rankings.h"

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// `count` players, best first, with the signed-in one at `ownIndex`.
Variables field(int count, int ownIndex) {
    Variables reply;
    for (int index = 0; index < count; ++index) {
        // Id 7 is the signed-in player and the others start at 100, so ids never clash. An
        // ownIndex of -1 matches no row and leaves the player out.
        const std::string id = std::to_string(index == ownIndex ? 7 : 100 + index);
        std::string row = "P" + id;
        // Points fall by one from row to row, so there are no ties. Row 9 of field(25, 5) becomes
        // "P109;109;16;10".
        for (const std::string& field : {id, std::to_string(count - index), std::to_string(index + 1)})
            row.append(";").append(field);
        reply.set("row" + std::to_string(index), row);
    }
    return reply;
}

TEST(PartialRankingOrder, IsByPointsThenRegistrationThenName) {
    // The dates are written without leading zeros: as text "2026-6-10" would sort before
    // "2026-6-9", yet early has to precede late. The same holds for names, where byte order would
    // put Bruno before anna and Èva before èlia.
    const Variables reply{{"a", "late;1;10;1;2026-6-10 09:00:00"},
                          {"b", "early;2;10;1;2026-6-9 21:00:00"},
                          {"c", "carla;3;9;1;2026-6-8 13:00:00"},
                          {"d", "Bruno;4;9;1;2026-6-8 13:00:00"},
                          {"e", "anna;5;9;1;2026-6-8 13:00:00"},
                          {"f", "undated;6;10"},
                          {"g", "best;7;100.7;9;not a date"},
                          {"h", "Èva;8;x"},
                          {"i", "èlia;9;"},
                          {"j", "short;10"},
                          {"k", ""}};
    // Positions are counted after sorting and do not come from the fourth field, which is 9 for
    // best. A row without a date leads the others with equal points, unreadable points rank last,
    // and the rows with fewer than three fields (j and k) are dropped.
    std::vector<std::string> order;
    for (const PlayerCampionato& player : partialRanking(reply))
        order.push_back(std::to_string(player.position()) + " " + player.nome());
    EXPECT_THAT(order, ElementsAre("1 best", "2 undated", "3 early", "4 late", "5 anna", "6 Bruno", "7 carla", "8 èlia",
                                   "9 Èva"));
}

struct PartialRanking : ChampionshipTest {
    static inline const std::string kRequest = "getladderCampionatoParziale";

    PartialRanking() { openDetail(); }

    // The button triggers the request, so the reply is put in place first.
    void load(const Variables& reply, std::string_view button) {
        network.answer(kRequest, reply);
        choose(button);
    }

    // A row's text starts with its position, and stoi stops at the first character that is no
    // digit: "3 cup 7 Carlo" gives 3.
    static int firstPosition() { return std::stoi(everyRow().at(0)); }
};

// The player's view starts ten places above the player, holds up to twenty rows and is scrolled so
// that one row stays visible above the player's own. Index 12 is position 13: the rows start at 3,
// the player is row 10 of the window and the scroll is 9. Near the top, in a list shorter than
// twenty, or without the player, the rows start at 1.
TEST_F(PartialRanking, ShowsTheRowsAroundThePlayerOrTheTopTwenty) {
    struct Case {
        int players, ownIndex, firstPosition;
        std::size_t rows;
        double scrolled;
    };
    // Opens the ranking with an empty reply, so that the buttons used in the loop are there.
    load({}, "Classifica parziale");
    for (const Case& each : std::vector<Case>{{40, 1, 1, 20, 0},
                                              {40, 3, 1, 20, 2},
                                              {40, 12, 3, 20, 9},
                                              {30, 25, 16, 15, 9},
                                              {19, 12, 1, 19, 11},
                                              {40, -1, 1, 20, 0}}) {
        SCOPED_TRACE(each.ownIndex);
        load(field(each.players, each.ownIndex), "Mia posizione");
        EXPECT_EQ(firstPosition(), each.firstPosition);
        EXPECT_EQ(everyRow().size(), each.rows);
        EXPECT_DOUBLE_EQ(rowsScrolled(), each.scrolled);
        // Goes back to the top after each case, so that no scroll position is carried into the
        // next one.
        choose("Primi 20");
        EXPECT_EQ(firstPosition(), 1);
        EXPECT_EQ(rowsScrolled(), 0);
    }
}

TEST_F(PartialRanking, RowsHaveCupsPicturesPlainNamesAndAHighlightForThePlayer) {
    load({{"a", "<b>Ada</b>;a/b?;9"}, {"b", "Anna;7;8"}, {"c", "Carlo;3;7"}, {"d", "Dino;4;6"}}, "Classifica parziale");
    EXPECT_THAT(rows(), ElementsAre("1 cup 9 <b>Ada</b>", "2 cup 8 Anna", "3 cup 7 Carlo", "4 6 Dino"));
    // The id goes into the path of an address, so its slash and question mark have to be
    // percent-encoded.
    EXPECT_EQ(network.count(runtime().options().serverAddress + "graph/a%2Fb%3F/picture?width=200"), 1);
    // Compares the fill of the first shape each row draws. Anna has id 7 and gets the player's
    // colour.
    const auto tint = [](std::size_t row) { return shown<ListRow>().at(row)->drawing().at(0).style.fill->bottomColor; };
    EXPECT_EQ(tint(0), 0xCCFFCC);
    EXPECT_EQ(tint(1), 0x33FF00);
}

TEST_F(PartialRanking, DraggingReachesTheLastRowAndAShorterListIsNotScrolledOutOfSight) {
    load(field(40, 0), "Classifica parziale");
    // Eight strokes of 500 add up to more than the list can scroll, so the drag ends against its
    // limit.
    for (int stroke = 0; stroke < 8; ++stroke)
        drag({300, 1050}, {300, 550});
    EXPECT_NEAR(shown<ListRow>().back()->stageBounds().bottom(), 1280 - 170, 1.5);
    // On the lower rows of a landscape stage the same position would lie past the end of the list.
    rotate();
    EXPECT_NEAR(shown<ListRow>().back()->stageBounds().bottom(), shown<ScrollPane>().at(0)->stageBounds().bottom(),
                1.5);
    rotate();
    const double bottom = rowsScrolled();
    // The player is in the first row here, and in that case the button leaves the scroll position
    // as it was.
    choose("Mia posizione");
    EXPECT_EQ(rowsScrolled(), bottom);
    // Three rows cannot be scrolled as far as forty, so the old position has to be cut down to
    // fit.
    load(field(3, 0), "Mia posizione");
    EXPECT_DOUBLE_EQ(rowsScrolled(), 1);
}

TEST_F(PartialRanking, AViewChosenDuringALoadIsServedByThatLoadAndKeptForTheNextOpening) {
    network.hold(kRequest);
    // By the player's view, index 35 would start the rows at position 26, so a first position of 1
    // below proves that the later choice won.
    load(field(40, 35), "Classifica parziale");
    choose("Primi 20");
    rotate();
    EXPECT_TRUE(loading());
    network.release(kRequest);
    advance(100ms);
    EXPECT_EQ(network.count(kRequest), 1);
    EXPECT_EQ(firstPosition(), 1);

    // Back on the detail screen the points are read anew, from the first field of this reply.
    network.answer("entraCamp", {{"0", "14;4;0;41"}});
    tap(kBackIcon);
    advance(100ms);
    EXPECT_EQ(screen(), E_TAB::E_CAMPIONATO_DETT);
    EXPECT_TRUE(shows("Punti: 14"));
    choose("Classifica parziale");
    EXPECT_EQ(network.count(kRequest), 2);
    EXPECT_EQ(firstPosition(), 1);
}

TEST_F(PartialRanking, AFailureIsReportedAndAnEmptyListIsNot) {
    // The "-1" entry marks the reply as empty even though it also carries five rows.
    load(field(5, 0).set("-1", "norow"), "Classifica parziale");
    EXPECT_THAT(rows(), IsEmpty());
    EXPECT_FALSE(shows("Errore di rete"));

    network.fail(kRequest);
    choose("Primi 20");
    EXPECT_FALSE(loading());
    choose("Ok");
    // A reply that arrives but does not parse is reported like a failed request.
    network.answerText(kRequest, "<html>");
    choose("Primi 20");
    EXPECT_TRUE(shows("Errore di rete"));
    // The error box has not been answered when the device turns, and the next load must still show
    // its rows.
    rotate();
    load(field(5, 0), "Primi 20");
    EXPECT_EQ(everyRow().size(), 5);
}

struct FinalRanking : ChampionshipTest {
    static inline const std::string kRequest = "getladderCampionatoFinale";

    // Counts since the last forgetSent, which lets a test measure a single stretch of scrolling.
    int picturesAsked() const {
        return static_cast<int>(std::ranges::count_if(
            network.sent(), [](const SentRequest& sent) { return sent.name.ends_with("/picture?width=200"); }));
    }

    // Built before the test body runs, so a reply set in the body needs a further caricaClassifica
    // to be shown.
    Ptr<CampionatoClassifica> ranking = stage().add<CampionatoClassifica>(*this, week());
};

TEST_F(FinalRanking, ShowsEveryRowByTheServersPositions) {
    // Zeno has no fourth field and so gets position 0, ahead of all the others. That moves the
    // player from row 5 to row 6, hence the scroll of 5.
    network.answer(kRequest, field(25, 5).set("z", "Zeno;9;99"));
    ranking->caricaClassifica(true);
    choose("Chiudi");
    EXPECT_EQ(network.last(kRequest)["miapos"], "1");
    EXPECT_DOUBLE_EQ(rowsScrolled(), 5);
    const auto all = everyRow();
    ASSERT_EQ(all.size(), 26);
    EXPECT_EQ(all[0], "0 99 Zeno");
    EXPECT_EQ(all[10], "10 16 P109");

    choose("Primi 20");
    EXPECT_EQ(network.last(kRequest)["miapos"], "0");
    EXPECT_EQ(rowsScrolled(), 0);
    tap(kBackIcon);
    EXPECT_EQ(closings, 1);
}

TEST_F(FinalRanking, BuildsEachOfThousandsOfRowsAsItComesIntoViewDownToTheLast) {
    constexpr int kRows = 3000;
    // The reference is read again after loads and turns, so the screen has to keep the same pane
    // object throughout.
    const ScrollPane& pane = *shown<ScrollPane>().at(0);
    // The extra row allows for a pane that starts in the middle of a row and so touches one more.
    const auto rowsInView = [&] { return static_cast<std::size_t>(std::ceil(pane.height() / ListRow::getH())) + 1; };
    const auto lastRowAtTheBottom = [&] {
        const auto built = shown<BoxClassifica>();
        ASSERT_FALSE(built.empty()) << "the pane shows nothing";
        const BoxClassifica& last = *built.back();
        EXPECT_EQ(last.player().position(), kRows);
        EXPECT_NEAR(last.stageBounds().bottom(), pane.stageBounds().bottom(), 1.5);
        EXPECT_NEAR(last.width(), mobSettings().stageW - 30, 1);
        EXPECT_TRUE(reachable(last));
    };

    // The player's row is the last one, so the list opens scrolled to its end.
    network.answer(kRequest, field(kRows, kRows - 1));
    ranking->caricaClassifica(true);
    choose("Chiudi");
    lastRowAtTheBottom();
    EXPECT_LE(shown<ListRow>().size(), rowsInView());
    EXPECT_EQ(picturesAsked(), shown<ListRow>().size());

    choose("Primi 20");
    // Forgets the pictures asked for so far, those of the top rows included. builtAtTheTop adds
    // these back in the sum below.
    network.forgetSent();
    const std::size_t builtAtTheTop = shown<ListRow>().size();
    EXPECT_LE(builtAtTheTop, rowsInView());
    EXPECT_EQ(std::stoi(rows().at(0)), 1);
    // A pane at a time, so that every row comes into view once.
    const Point middle = pane.stageBounds().center();
    while (pane.scrollPosition() < pane.maxScrollPosition()) {
        wheel(middle, 5);
        ASSERT_LE(shown<ListRow>().size(), 3 * rowsInView()) << "rows far out of view are let go";
    }
    lastRowAtTheBottom();
    // Together this makes one picture per row: with 10 rows built at the top, scrolling has to ask
    // for exactly 2990 more.
    EXPECT_EQ(picturesAsked() + builtAtTheTop, kRows);

    // Turned either way, the list still ends with its last row: neither past it, on nothing, nor short of it.
    for (int turn = 0; turn < 2; ++turn) {
        rotate();
        ranking->orientationChange();
        // Far more than the list can scroll, so the pane stops at its limit whatever the turn did
        // to its position.
        wheel(pane.stageBounds().center(), 100 * kRows);
        lastRowAtTheBottom();
    }
}

TEST_F(FinalRanking, StartsAfreshOnlyForAnotherChampionshipAndFailsSilently) {
    EXPECT_TRUE(shows("Ecco la classifica"));
    rotate();
    ranking->orientationChange();
    choose("Primi 20");
    EXPECT_FALSE(loading());
    ranking->aggiornaSeNecessario(*week());
    EXPECT_TRUE(shown<LightBox>().empty());
    // Building the screen, turning it, pressing a button and refreshing with the same championship
    // have led to one request in all.
    EXPECT_EQ(network.count(kRequest), 1);

    ranking->aggiornaSeNecessario(*week(32));
    EXPECT_TRUE(shows("Ecco la classifica"));
    EXPECT_EQ(network.last(kRequest)["miapos"], "1");
}

} // namespace
} // namespace briscola::test
