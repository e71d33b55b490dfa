/*
 * Runs the game controller against canned replies, one seat at a time, and checks its state, the
 * requests it sends and the events it raises. The fixture opens a game, feeds it the deal through
 * polling and then either plays a whole hand or calls single commands. Nothing arrives until time
 * is advanced, so each helper sets the reply, calls the controller and lets time pass, in that
 * order. Player ids are 100 plus the seat, while 7 is the signed-in account.
 */
#include "Controller/gioco.h"

#include "Events/Tabevents.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

#include <random>

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> codes(const Cards& cards) {
    std::vector<std::string> result;
    for (const auto& card : cards)
        result.push_back(card->nome);
    return result;
}

Variables gameInfo(int seats, const Deck& deck = orderedDeck()) {
    // A complete deal that gets a game started. A winscore of 1 lets a single hand decide it, and
    // tests override the keys they care about.
    Variables info{{"dealer", 1}, {"numteam", 2}, {"deck", deckCode(deck)}, {"matchidx", 1},
                   {"score1", 0}, {"score2", 0},  {"winscore", 1},          {"winpoints", 2}};
    for (Seat seat = 1; seat <= seats; ++seat) {
        const std::string key = "player" + std::to_string(seat);
        info.set(key, 100 + seat).set(key + "name", "Anna Maria Rossi");
    }
    return info;
}

// Holds the game under test and a log of the events it raised. Tests that open several games in
// turn go through open(), which replaces the game and starts the log afresh.
class Gioco : public ScreenTest {
protected:
    void open(Seat seat, int seats, bool championship = false) {
        // The mode follows from the number of seats: 1 for two players, 2 for four. The
        // championship data is passed in ordinary games as well, where the flag is false.
        game = make<gioco>(std::to_string(100 + seat), seat, 55, seats, "N", seats / 2, championship, "db",
                           std::make_shared<Campionato>(Campionato{.idCamp = 9, .pointsfactor = 2}));
        for (const auto type :
             {giocoevents::KEEPALIVE_COMPLETE, giocoevents::RESYNC_USERS, giocoevents::NET_IO_ERROR,
              giocoevents::VITT_TAV_COMPLETE, giocoevents::LEAVE_TABLE, giocoevents::LASCIA_PARTITA_CAMP,
              giocoevents::LASCIA_PARTITA_CAMP_VIETATO, Tabevents::EXIT_GAME_CAMPIONATO})
            game->addEventListener(type, listener, [this](const Event& event) { events.push_back(event.type); });
        // Drops what an earlier game in the same test raised and sent, so that the counts below
        // belong to this one.
        events.clear();
        network.forgetSent();
    }

    /// One round of a polling query: the call that sends, then the call that takes the answer in.
    bool poll(bool (gioco::*query)(), const std::string& request, const Variables& answer) {
        network.answer(request, answer);
        // The first call sends the request and the second finds it still unanswered, so both have
        // to return false without waiting.
        EXPECT_FALSE((*game.*query)());
        EXPECT_FALSE((*game.*query)());
        advance(100ms);
        return (*game.*query)();
    }

    bool ready(const Variables& info) { return poll(&gioco::acquisisciinfogame, "getGRInfo", info); }
    bool receive(const Variables& moves) { return poll(&gioco::getmosse, "getplayermove", moves); }

    void sitDown(Seat seat, int seats, bool championship = false, const Deck& deck = orderedDeck()) {
        open(seat, seats, championship);
        // The state can be rebuilt only after the deal has been taken in. A failed assertion here
        // leaves this helper and not the calling test.
        ASSERT_TRUE(ready(gameInfo(seats, deck)));
        game->ricostruiscistato();
    }

    /// What the controller raises when `command` is answered like that.
    std::vector<std::string> eventsOf(void (gioco::*command)(), const std::string& request,
                                      const std::optional<Variables>& answer) {
        // No answer stands for a failed request.
        answer ? network.answer(request, *answer) : network.fail(request);
        (*game.*command)();
        advance(100ms);
        // Hands over the log and empties it, so that the next command is judged by its own events.
        return std::exchange(events, {});
    }
    std::vector<std::string> keepAlive(const std::optional<Variables>& answer) {
        return eventsOf(&gioco::keepAlive, "KEEPALIVE", answer);
    }

    /// Plays a hand in which every seat plays the card that it has held longest, checking the own hand on the way.
    void playHand(const Deck& deck) {
        // Keeps a second record of all hands from the deck and the shared rules, and compares the
        // controller with it after each trick.
        const int seats = game->numgiocatori;
        network.answer("INSERTMOVEGAME", {{"-1", 0}});
        std::map<Seat, std::deque<Card>> hands;
        // Cards are dealt three at a time: positions 0 to 2 go to seat 1, 3 to 5 to seat 2.
        for (int position = 0; position < kHandSize * seats; ++position)
            hands[position / kHandSize + 1].push_back(deck[position]);

        while (!game->matchterminato()) {
            for (int turn = 0; turn < seats; ++turn) {
                // The taker of the last trick leads the next one, and the others follow in seat
                // order.
                const Seat seat = seatAfter(game->lastgiocatorepresa, seats, turn);
                // A fatal failure inside play() ends only that function; without this check the
                // loop would go on with hands that no longer match.
                ASSERT_NO_FATAL_FAILURE(play(seat, hands[seat].front()));
                hands[seat].pop_front();
            }
            const Seat taker = game->valutapresa(true);
            // Every seat's draw is recorded, since the cards of the others are needed for their
            // coming moves. Once the deck is used up, hands only shrink.
            for (Seat seat = 1; seat <= seats && game->isnuovecarte(); ++seat)
                hands[seat].push_back(deck[drawIndex(seat, taker, game->moveidx, seats)]);
            game->getnuovecarte();
            // With two seats there is no partner whose cards could be followed.
            if (seats == 4)
                expectUnplayed(game->mazzopartita->compagnocarte, hands[game->compagnoposizione]);
            expectUnplayed(game->mazzopartita->miecarte, hands[game->miaposizione]);
        }
    }

    void play(Seat seat, Card card) {
        if (seat != game->miaposizione) {
            // The move of another seat arrives as card code plus seat, so s1 from seat 2 is "s12".
            ASSERT_TRUE(receive({{"0", card.code() + std::to_string(seat)}}));
            return;
        }
        // The controller works with its own card objects, so the one it holds for this card has to
        // be looked up first.
        const Cards& hand = game->mazzopartita->miecarte;
        const auto held = std::ranges::find(hand, card, &carta::card);
        ASSERT_NE(held, hand.end());
        game->tiracarta(game->ultimacartatirata = *held);
        // Leaves time for the server's confirmation, without which the move does not count as
        // complete.
        advance(500ms);
        ASSERT_TRUE(game->istiracartacompleto());
    }

    // Played cards stay in the controller's hand, marked as used, and are skipped here. The order
    // is ignored, because the own hand is sorted.
    static void expectUnplayed(const Cards& hand, const std::deque<Card>& expected) {
        std::vector<Card> unplayed;
        for (const auto& card : hand) {
            if (!card->usata)
                unplayed.push_back(card->card());
        }
        EXPECT_THAT(unplayed, testing::UnorderedElementsAreArray(expected));
    }

    Ptr<gioco> game;
    std::vector<std::string> events;
};

TEST_F(Gioco, DealsItsOwnSeatsCardsSortedAndThePartnersAsTheyCome) {
    sitDown(4, 4);
    // Seat 4 is dealt positions 9 to 11, which are s9, d0 and d1. Sorting puts the ace before d0,
    // while the cards of seat 2 keep the order of the deal.
    EXPECT_THAT(codes(game->mazzopartita->miecarte), ElementsAre("s9", "d1", "d0"));
    EXPECT_THAT(codes(game->mazzopartita->compagnocarte), ElementsAre("s3", "s4", "s5"));
    // Of 40 cards, 12 have been dealt.
    EXPECT_EQ(game->mazzopartita->arrcartecoperte.size(), 28U);
    EXPECT_EQ(game->semebriscola, "b");
    EXPECT_EQ(game->getavv22v2giocatore()->pid, "102");
    // The name is split into words, and the second one ends up here.
    EXPECT_EQ(game->getmiogiocatore()->cognome, "Maria");
    EXPECT_EQ(network.count("getGRInfo"), 1);
    // The first request names no hand, as the controller does not know its number yet.
    EXPECT_FALSE(network.last("getGRInfo")["matchidx"].present());
}

TEST_F(Gioco, IsNotReadyWhileASeatIsEmptyOrTheDealIsBroken) {
    // Each pair spoils one key of a good deal. They cover a seat with no real name, numbers that
    // are absent, out of range or the largest an int holds, and a deck that is too short or has s1
    // twice.
    const std::pair<const char*, Value> faults[] = {{"-1", 0},
                                                    {"player2name", "In attesa..."},
                                                    {"player2name", ""},
                                                    {"player2name", {}},
                                                    {"dealer", {}},
                                                    {"dealer", 3},
                                                    {"numteam", 1},
                                                    {"score2", {}},
                                                    {"winscore", {}},
                                                    {"matchidx", "x"},
                                                    {"matchidx", "2147483647"},
                                                    {"score1", "2147483647"},
                                                    {"deck", "s1s2"},
                                                    {"deck", "s1" + deckCode(orderedDeck()).substr(2)}};
    for (const auto& [key, value] : faults) {
        open(1, 2);
        EXPECT_FALSE(ready(gameInfo(2).set(key, value))) << key << "=" << value.text();
        // A refused deal must not stick: the same game asks again and starts with a good one.
        EXPECT_TRUE(ready(gameInfo(2)));
    }
}

TEST_F(Gioco, TakesOnlyWellFormedMovesOfTheTrickInPlay) {
    // Moves are read from key 0 upwards, and reading stops at the first gap, the first broken
    // entry or a full trick. So {0, 2} gives one card, a bad first entry gives none, and of five
    // moves four are taken. A "-2" entry voids the whole reply, and seat 5 does not exist at a
    // table of four.
    const struct {
        Variables reply;
        std::vector<std::string> taken;
    } cases[] = {{{{"0", "\ts12"}, {"1", "b935"}}, {"s1", "b9"}},
                 {{{"0", "s12"}, {"-2", 1}}, {}},
                 {{{"0", "s12"}, {"2", "b93"}}, {"s1"}},
                 {{{"0", "x12"}, {"1", "b93"}}, {}},
                 {{{"0", "s15"}}, {}},
                 {{{"0", "s1211"}}, {}},
                 {{{"0", "s11"}, {"1", "s22"}, {"2", "s33"}, {"3", "s44"}, {"4", "s51"}}, {"s1", "s2", "s3", "s4"}}};
    for (const auto& [reply, taken] : cases) {
        sitDown(4, 4);
        EXPECT_EQ(receive(reply), !taken.empty()) << reply.encode();
        EXPECT_EQ(codes(game->cartegiocata), taken);
        EXPECT_EQ(game->moveidx, std::ssize(taken));
        // Seat 2 leads after dealer 1, so seat 4 is due once two cards lie on the table.
        EXPECT_EQ(game->ismioturno(), taken.size() == 2);
    }
}

TEST_F(Gioco, SendsAMoveAgainUntilTheServerHoldsIt) {
    sitDown(1, 2);
    network.fail("INSERTMOVEGAME");
    game->tiracarta(game->mazzopartita->miecarte[0]);
    advance(100ms);
    // The first three answers do not confirm the move, so it is sent again. "Duplicate entry" does
    // confirm it: an earlier attempt has been stored although its answer was no use.
    for (const char* answer : {"-1=1", "-1=", "rubbish", "-1=error: Duplicate entry 7"}) {
        network.answerText("INSERTMOVEGAME", answer);
        advance(500ms);
        EXPECT_FALSE(game->istiracartacompleto());
    }
    advance(5s);
    EXPECT_TRUE(game->istiracartacompleto());
    // One failed attempt and four repeats; after the confirmation nothing more goes out, however
    // long the wait.
    EXPECT_EQ(network.count("INSERTMOVEGAME"), 5);
    EXPECT_EQ(network.last("INSERTMOVEGAME").http.body,
              "DBURL=db&GAMEID=55&GAMETYPE=1&MATCHIDX=1&MOVE=s1&MOVEIDX=1&PLAYERID=101&PLAYERTYPE=1&REQUEST=dl&"
              "dlRequest=spl&message=1&storeprocedure=INSERTMOVEGAME");
}

TEST_F(Gioco, EverySeatFollowsAWholeHandAndExactlyOneReportsIt) {
    Deck deck = orderedDeck();
    // Shuffled once with a fixed seed, so all seats play the same deck and their reports can be
    // added up.
    std::shuffle(deck.begin(), deck.end(), std::mt19937(1));
    // Without a glove paid there would be no compensaClass request to check.
    mobSettings().guantoGiocato = true;
    for (const int seats : {2, 4}) {
        int reports = 0;
        for (Seat seat = 1; seat <= seats; ++seat) {
            sitDown(seat, seats, false, deck);
            playHand(deck);
            ASSERT_TRUE(game->getpartitaterminata());
            EXPECT_EQ(game->getmiopunteggioreal() + game->getavvpunteggioreal(), 120);
            // Winning takes more than half of the 120 points, so 60 would not do.
            EXPECT_EQ(game->sonovincitore(), game->getmiopunteggioreal() > 60);
            EXPECT_EQ(network.last("compensaClass")["isadd"].flag(), game->sonovincitore());
            for (const SentRequest& report : network.sent("GAMEOVER")) {
                ++reports;
                // The report is written from the sender's side: score1 and p1 are its own, and p3
                // is its partner two seats further on, or 0 at a table of two.
                EXPECT_EQ(report["score1"].integer(), game->getmiopunteggioreal());
                EXPECT_EQ(report["p1"].integer(), 100 + seat);
                EXPECT_EQ(report["p3"].integer(), seats == 4 ? 102 + seat : 0);
            }
        }
        // All seats of the table have played the game by now, one after the other, and a second
        // report would count the result twice.
        EXPECT_EQ(reports, 1);
    }
}

TEST_F(Gioco, AChampionshipGameIsReportedByItsWinnerAlone) {
    Deck deck = orderedDeck();
    std::shuffle(deck.begin(), deck.end(), std::mt19937(2));
    mobSettings().guantoGiocato = true;
    int reports = 0;
    for (Seat seat = 1; seat <= 2; ++seat) {
        sitDown(seat, 2, true, deck);
        playHand(deck);
        ASSERT_TRUE(game->getpartitaterminata());
        // A championship game must not touch the ordinary results or the compensation.
        EXPECT_EQ(network.count("GAMEOVER") + network.count("compensaClass"), 0);
        for (const SentRequest& report : network.sent("GAMEOVERCAMP")) {
            ++reports;
            EXPECT_TRUE(game->sonovincitore());
            // With two seats the ids add up to 203, so the loser is 103 minus the seat: 102 for
            // seat 1 and 101 for seat 2.
            EXPECT_EQ(report.http.body, "CAMPID=9&GAMEID=55&PAREGGIO=0&PFACT=2&PLOSE=" + std::to_string(103 - seat) +
                                            "&PWIN=" + std::to_string(100 + seat) +
                                            "&REQUEST=dl&dlRequest=sp&storeprocedure=GAMEOVERCAMP");
        }
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(Gioco, TheNextHandIsAnnouncedWithTheHandsWonAndAskedForByItsNumber) {
    Deck deck = orderedDeck();
    std::shuffle(deck.begin(), deck.end(), std::mt19937(3));
    open(2, 2);
    // Two hands are needed to win, so the first one cannot end the game.
    ASSERT_TRUE(ready(gameInfo(2, deck).set("winscore", 2)));
    game->ricostruiscistato();
    playHand(deck);
    ASSERT_FALSE(game->getpartitaterminata());
    game->nuovomatch();
    const SentRequest& announced = network.last("UPDATEGAMEMATCH");
    const bool ownHand = game->getmiopunteggio() == 1;
    // Unlike the final report, this one is ordered by seat and not by sender: the player sits at
    // seat 2, so an own win goes into SCORE2.
    EXPECT_EQ(announced["SCORE1"].integer(), ownHand ? 0 : 1);
    EXPECT_EQ(announced["SCORE2"].integer(), ownHand ? 1 : 0);
    for (const char* key : {"MATCHIDX", "DEALER"})
        EXPECT_EQ(announced[key], "1") << key;
    EXPECT_EQ(announced["NUMPLAYERS"], "2");
    EXPECT_EQ(announced["SCORE8"], "0");

    // The server's number of the hand counts, and so do its hands won.
    open(2, 2);
    // The controller asks for hand 2 and is told 3. It has to adopt the server's number, or it
    // would go on fetching moves of the wrong hand.
    game->matchidx = 2;
    ASSERT_TRUE(ready(gameInfo(2).set("matchidx", 3).set("score2", 1)));
    EXPECT_EQ(network.last("getGRInfo")["matchidx"], "2");
    EXPECT_EQ(game->getmiopunteggio(), 1);
    // The answer does not matter here, only the request that the poll sends.
    receive({{"-2", 1}});
    EXPECT_EQ(network.last("getplayermove")["MATCHIDX"], "3");
}

TEST_F(Gioco, OnlyASignedInPlayerWhoPaidAGloveForTheNormalStakeIsMadeGood) {
    // The first case meets all conditions, and each of the others breaks exactly one of them.
    const struct {
        bool glove;
        bool guest;
        bool championship;
        int winpoints;
        bool madeGood;
    } cases[] = {{true, false, false, 2, true},
                 {false, false, false, 2, false},
                 {true, true, false, 2, false},
                 {true, false, true, 2, false},
                 {true, false, false, 4, false}};
    for (const auto& [glove, guest, championship, winpoints, madeGood] : cases) {
        mobSettings().guantoGiocato = glove;
        mobSettings().isGhostUser = guest;
        open(1, 2, championship);
        ASSERT_TRUE(ready(gameInfo(2).set("winpoints", winpoints)));
        // A championship win is claimed through a request of its own.
        network.answer(championship ? "GAMEOVERCAMP" : "GAMEOVER", {{"0", "OK"}});
        game->vittoriaatavolino();
        advance(100ms);
        EXPECT_TRUE(game->vitttavOK);
        ASSERT_EQ(network.count("compensaClass"), madeGood ? 1 : 0) << glove << guest << championship << winpoints;
        if (madeGood) {
            // The compensation goes to the account, 7, and not to the player id of the seat, 101.
            EXPECT_EQ(network.last("compensaClass").http.body,
                      "PLAYERID=7&isadd=1&punti=2&storeprocedure=compensaClass");
        }
    }
}

TEST_F(Gioco, ADrawnHandEndsNothing) {
    sitDown(1, 2);
    // Both sides get the same points. The hand is then marked as drawn, neither side is credited
    // with it and the game goes on.
    for (carteprese& team : game->presegiocatori)
        team.punteggiomatch = 180;
    EXPECT_FALSE(game->getpartitaterminata());
    EXPECT_TRUE(game->_ispatta);
    EXPECT_EQ(game->getmiopunteggio() + game->getavvpunteggio(), 0);
}

TEST_F(Gioco, JudgesPresenceByTheServersStampsAsWritten) {
    // Across the night in which Italian clocks go forward.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    sitDown(1, 4);
    // Key -1 is the server's own time and 0 to 3 are the last signs of the seats. Subtracted as
    // written, 03:00:20 less 02:59:40 is 40 seconds and still present, while 41 seconds is too
    // long. Local time has no 02:59 that night, so converting through it could distort the gap.
    // Seat 3 has no stamp and counts as gone.
    EXPECT_THAT(keepAlive(Variables{{"-1", "20240331030020"},
                                    {"0", "20240331025940"},
                                    {"1", "20240331025939"},
                                    {"3", "20240331030020"},
                                    {"7", 1}}),
                ElementsAre("KEEPALIVE_COMPLETE"));
    // The time zone belongs to the whole process, so it is put back before anything else is
    // checked.
    unsetenv("TZ");
    tzset();
    const auto& seats = game->giocatori;
    EXPECT_THAT(
        (std::array{seats[0]->abbandonato, seats[1]->abbandonato, seats[2]->abbandonato, seats[3]->abbandonato}),
        ElementsAre(false, true, true, false));
    // Key 7 marks the fourth seat as having left at once, even though its stamp is fresh.
    EXPECT_TRUE(seats[3]->abbandonoimmediato);
    // Without the server's time there is nothing to measure the stamp against.
    EXPECT_THAT(keepAlive(Variables{{"0", "20240331025940"}}), IsEmpty());
}

TEST_F(Gioco, TakesTheSeatsAgainFromAKeepAlive) {
    sitDown(1, 2);
    // Seat 2 is missing from the answer, so it becomes vacant again and the table incomplete.
    Variables seats{{"SYNC", 1}, {"player1", 101}};
    EXPECT_THAT(keepAlive(seats), ElementsAre("RESYNC_USERS"));
    EXPECT_FALSE(game->partitacompleta);
    EXPECT_EQ(game->getavvgiocatore()->nome, "In attesa...");
    EXPECT_TRUE(network.last("KEEPALIVE")["SYNCUSER"].flag());

    seats.set("player2", 300).set("p2name", "Ugo");
    EXPECT_THAT(keepAlive(seats), ElementsAre("RESYNC_USERS"));
    EXPECT_TRUE(game->partitacompleta);
    // With cards played and the table full, the controller no longer asks for the seats, and the
    // same answer raises nothing.
    game->moveidx = 4;
    EXPECT_THAT(keepAlive(seats), IsEmpty());
    EXPECT_FALSE(network.last("KEEPALIVE")["SYNCUSER"].present());
}

TEST_F(Gioco, ReportsTheThirdFailedKeepAliveInARow) {
    sitDown(1, 2);
    // The answered call in the middle resets the count. The two failures after it are the first
    // and second of a new row, and the next one is the third.
    for (const bool answered : {false, false, true, false, false})
        EXPECT_THAT(keepAlive(answered ? std::optional(Variables{}) : std::nullopt), IsEmpty());
    EXPECT_THAT(keepAlive(std::nullopt), ElementsAre("NET_IO_ERROR"));
}

TEST_F(Gioco, AClaimIsMadeOnceAndWonOnlyByAReadableAnswerThatIsNoRefusal) {
    // Readable text is not enough: "0=OK" with status 500 is refused as well.
    const struct {
        const char* answer;
        int status;
        bool accepted;
    } cases[] = {{"0=OK", 200, true}, {"0=NOK", 200, false}, {"Bad Gateway", 200, false}, {"0=OK", 500, false}};
    for (const auto& [answer, status, accepted] : cases) {
        sitDown(2, 2);
        game->getavvgiocatore()->abbandonato = true;
        network.answerText("GAMEOVER", answer, status);
        game->vittoriaatavolino();
        // The second call must not send a second claim.
        game->vittoriaatavolino();
        EXPECT_THAT(keepAlive(Variables{{"-4", 1}}), ElementsAre("VITT_TAV_COMPLETE"));
        EXPECT_EQ(game->vitttavOK, accepted) << answer;
        // The hand is credited to the player whether or not the server accepts the claim;
        // vitttavOK alone tells the two apart.
        EXPECT_EQ(game->getmiopunteggio(), 1);
        ASSERT_EQ(network.count("GAMEOVER"), 1);
        EXPECT_THAT(
            *network.last("GAMEOVER").http.body,
            testing::HasSubstr("POS=2&REQUEST=dl&VTAV=1&WINSCORE=1&dlRequest=sp&p1=102&p2=101&p3=0&p4=0&p5=0&p6=1&"
                               "p7=0&p8=0&score1=1&score2=0"));
    }
    // The same message to a player who has claimed nothing means that the other side won.
    sitDown(2, 2);
    EXPECT_THAT(keepAlive(Variables{{"-4", 1}}), ElementsAre("VITT_TAV_COMPLETE"));
    EXPECT_EQ(game->getavvpunteggio(), 1);
}

TEST_F(Gioco, LeavingAChampionshipTableGoesByTheAnswer) {
    sitDown(1, 2, true);
    const auto leave = [this](const Variables& answer) {
        return eventsOf(&gioco::lasciatavoloCamp, "lasciagamecamp", answer);
    };
    // Under key 0, 99 forbids leaving and 1 allows it. A "-1" entry of 0 leads out of the game,
    // but only when key 0 is absent: with a 2 there nothing is raised.
    EXPECT_THAT(leave({{"0", 99}}), ElementsAre("LASCIA_PARTITA_CAMP_VIETATO"));
    EXPECT_THAT(leave({{"0", 1}}), ElementsAre("LASCIA_PARTITA_CAMP"));
    EXPECT_THAT(leave({{"0", 2}, {"-1", 0}}), IsEmpty());
    EXPECT_THAT(leave({{"-1", 0}}), ElementsAre("EXIT_GAME_CAMPIONATO"));
    EXPECT_EQ(network.last("lasciagamecamp")["CAMPID"], "9");
}

TEST_F(Gioco, ASignalMustBeTrueOfTheHand) {
    // Offers every known signal to a hand with s as trumps and returns those accepted, in the
    // order of the message list.
    const auto allowed = [](const std::vector<const char*>& held) {
        Cards hand;
        for (const char* code : held)
            hand.push_back(make<carta>(parseCard(code).value(), "N", 1));
        std::vector<std::string> signals;
        for (const auto& item : message::getmsglistarr()) {
            if (message().cansendmessage(item.label, hand, "s"))
                signals.push_back(item.label);
        }
        return signals;
    };
    // Only trumps count: d1 is an ace but allows no signal. "non parlo" fits all four hands, and
    // with both s1 and s3 the three may no longer be announced by itself.
    EXPECT_THAT(allowed({"s5", "s0", "d1"}), ElementsAre("non parlo", "liscio", "ho il dieci"));
    EXPECT_THAT(allowed({"s5", "s3"}), ElementsAre("non parlo", "ho il tre"));
    EXPECT_THAT(allowed({"s1", "s3"}), ElementsAre("non parlo", "dammi la meglio"));
    EXPECT_THAT(allowed({"s2"}), ElementsAre("non parlo", "volo", "ho il due"));
    EXPECT_EQ(message::getmessagstr(2), "non parlo");
}

} // namespace
} // namespace briscola::test
