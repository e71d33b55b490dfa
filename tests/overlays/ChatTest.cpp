/*
 * Tests the chat at the table from its timed polls to the bubbles on the players' badges, and from
 * the phrase picker to the request that sends a phrase. The scripted network decides what each
 * poll gets, and simulated time drives the polls and the hiding of bubbles. What links the steps
 * is the id of the newest message read, which later polls send along, so several tests check it in
 * the next request.
 */
#include "Mobile/Chat/Chat.h"

#include "Mobile/Chat/ChatMsgBox.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const std::string kPoll = "getChatGame";
const std::string kSend = "insertChatMsgGame";

// The fields are split by semicolons: time, phrase, sender, id, then two that these tests keep
// constant.
std::string message(int id, const std::string& sender, const std::string& phrase) {
    return "2024-01-01 10:00:00;" + phrase + ";" + sender + ";" + std::to_string(id) + ";Nome;55";
}

/// The own player is "7"; the others are "21", "22" and "23" in the order of play.
class TableChat : public ScreenTest {
protected:
    TableChat() {
        pubSettings().dburl = "db1";
        // The badges are handed to the chat in this order, and bubbles() reports phrases by the
        // same index.
        for (int seat = 0; seat < 4; ++seat) {
            badges.push_back(stage().add<giocatoreSprMob>(seat == 0, pubSettings().serveraddress));
            if (seat > 0)
                badges.back()->pid = std::to_string(20 + seat);
        }
        chat = make<Chat>("55", "2", badges[0], badges[1], badges[2], badges[3]);
        network.answer(kPoll, {});
    }

    /// Lets the next poll go out and get `body`.
    void poll(const std::string& body) {
        network.answerText(kPoll, body);
        const int before = network.count(kPoll);
        // Four seconds cover the three-second interval, and the extra 100 ms lets the reply
        // arrive. Afterwards the empty answer is restored, so that later polls do not repeat the
        // body.
        ASSERT_TRUE(advanceUntil([&] { return network.count(kPoll) > before; }, 4s));
        advance(100ms);
        network.answer(kPoll, {});
    }

    std::vector<std::string> bubbles() const {
        std::vector<std::string> phrases(badges.size());
        for (const TextField* text : shown<TextField>()) {
            for (std::size_t seat = 0; seat < badges.size(); ++seat) {
                // A bubble is a child of the badge and the parent of its text. Seats without one
                // keep an empty string.
                if (badges[seat]->hasChild(*text->parent()))
                    phrases[seat] = text->text();
            }
        }
        return phrases;
    }

    /// Within the picker.
    static Rect boxOf(std::string_view text) {
        const Sprite& box = *findText(text)->parent();
        return {box.x(), box.y(), box.drawing().at(0).rect.width, box.drawing().at(0).rect.height};
    }

    std::vector<Ptr<giocatoreSprMob>> badges;
    Ptr<Chat> chat;
};

TEST_F(TableChat, PollsEveryThreeSecondsAndNeverTwiceAtOnce) {
    advance(2999ms);
    EXPECT_EQ(network.count(kPoll), 0);
    advance(1ms);
    EXPECT_EQ(network.last(kPoll).variables,
              Variables::parse("REQUEST=dl&dlRequest=ql&pid=7&query=getChatGame&gid=55&gtype=2&DBURL=db1"));

    network.hold(kPoll);
    advance(30s);
    // Ten intervals pass, but the unanswered request keeps further ones from going out, so the
    // count rises only from 1 to 2.
    EXPECT_EQ(network.count(kPoll), 2);
    EXPECT_EQ(network.last(kPoll)["LastReadMsgId"], "0");

    network.fail(kPoll);
    network.release(kPoll);
    advance(6s);
    // The failure must not stop the polling: two more requests go out in six seconds.
    EXPECT_EQ(network.count(kPoll), 4);
}

TEST_F(TableChat, EachBadgeShowsItsPlayersLatestPhraseAsPlainText) {
    // Player 22 has the ids 12, 9 and 10 in this order. The highest id wins, not the last entry,
    // and 99 sits at no badge.
    poll(Variables{{"a", message(12, "22", "Carica")},
                   {"b", message(9, "22", "Liscia")},
                   {"c", message(10, "22", "No")},
                   {"d", message(3, "7", "Ciao")},
                   {"e", message(4, "21", "<b>Si</b>")},
                   {"f", message(11, "99", "Spade")}}
             .encode());
    EXPECT_THAT(bubbles(), ElementsAre("Ciao", "<b>Si</b>", "Carica", ""));

    badges[3]->pid = "99";
    poll(Variables{{"0", message(13, "99", "Coppe")}}.encode());
    // The highest id of the first batch was 12, and it is sent with the following poll.
    EXPECT_EQ(network.last(kPoll)["LastReadMsgId"], "12");
    EXPECT_EQ(bubbles()[3], "Coppe");
}

TEST_F(TableChat, AGarbledReplyChangesNothingAndAGarbledMessageHoldsUpNoOther) {
    // A sound message from someone not at the table shows nothing but moves the last read id to 5.
    poll(Variables{{"0", message(5, "99", "Si")}}.encode());
    for (const char* body : {"", "<html>", "0=%zz", "-1=error", "0=d;Ciao;21", "0=d;Ciao;21;x;n;55", "0=;;;;;"}) {
        poll(body);
        EXPECT_THAT(shownTexts(), IsEmpty()) << body;
    }
    // The first entry is too short and is skipped. In the second, the phrase, sender and id come
    // before the name, so extra semicolons in the name do no harm.
    poll("0=d;Ciao&1=d;Punti!;21;6;Nome;con;virgole;55");
    EXPECT_EQ(network.last(kPoll)["LastReadMsgId"], "5");
    EXPECT_THAT(bubbles(), ElementsAre("", "Punti!", "", ""));
}

TEST_F(TableChat, APhraseStaysForMoreThanSevenSecondsFromItsArrival) {
    // The phrases arrive at the very moment of a hide check.
    network.latency = 1s;
    network.answer(kPoll, {{"0", message(1, "21", "Si")}, {"1", message(2, "22", "Si")}});
    advance(4s);
    network.answer(kPoll, {{"0", message(3, "22", "No")}});
    advance(3s);
    network.answer(kPoll, {});

    // The first phrases arrived at 4 s and "No" replaced one of them at 7 s. This stops at 11.999
    // s; at 12 s, eight seconds after its arrival, "Si" goes.
    advance(4999ms);
    EXPECT_THAT(bubbles(), ElementsAre("", "Si", "No", ""));
    advance(1ms);
    EXPECT_THAT(bubbles(), ElementsAre("", "", "No", ""));
    // Now at 15 s, eight seconds after "No" came in: a replacement gets its own full time.
    advance(3s);
    EXPECT_THAT(shownTexts(), IsEmpty());
}

TEST_F(TableChat, ThePickerHasOneColumnOrTwoAndStaysOpenThroughARotation) {
    const auto turnTo = [this](int width, int height) {
        resize(width, height);
        // Resizing the stage alone is not enough here; the chat is also told to lay itself out
        // again.
        chat->orientationChange();
    };
    chat->showSendMsg();
    EXPECT_EQ(boxOf("Denare"), (Rect{8, 5, 700, 60}));
    // Boxes follow each other every 65, so the sixteenth phrase is at 5 + 15 * 65 = 980 and the
    // closing box at 1045.
    EXPECT_EQ(boxOf("Gioco da smartphone"), (Rect{8, 980, 700, 60}));
    EXPECT_EQ(boxOf("Chiudi"), (Rect{10, 1045, 700, 60}));

    turnTo(1280, 720);
    EXPECT_EQ(shown<ChatMsgBox>().size(), 17U);
    // In two columns the step is 61: the eighth phrase is at 5 + 7 * 61 = 432 and "Briscola!"
    // heads the second column.
    EXPECT_EQ(boxOf("Liscia"), (Rect{8, 432, 630, 56}));
    EXPECT_EQ(boxOf("Briscola!"), (Rect{643, 5, 630, 56}));
    EXPECT_EQ(boxOf("Chiudi"), (Rect{325, 493, 630, 56}));

    // Still taller than wide, yet two columns: the height available matters, not the orientation.
    turnTo(720, 879);
    EXPECT_EQ(boxOf("Denare").width, 350);
}

TEST_F(TableChat, APickedPhraseIsSentOnceAndShownOnlyWhenItComesBack) {
    chat->showSendMsg();
    tapText("Chiudi");
    EXPECT_THAT(shownTexts(), IsEmpty());

    // With the sending made to fail, a phrase shown at once or sent a second time would be
    // noticed.
    network.fail(kSend);
    chat->showSendMsg();
    tapText("Hai Bris?");
    advance(5s);
    EXPECT_THAT(shownTexts(), IsEmpty());
    ASSERT_EQ(network.count(kSend), 1);
    EXPECT_EQ(network.last(kSend).variables,
              Variables::parse("REQUEST=dl&dlRequest=spl&storeprocedure=insertChatMsgGame&gid=55&gtype=2&DBURL=db1"
                               "&userIdName=Anna+Rossi&userId=7&chatmsg=Hai+Bris?"));
}

TEST_F(TableChat, DisposingOfItLeavesNothingOnTheStageAndNothingRunning) {
    poll(Variables{{"0", message(1, "21", "Si")}}.encode());
    network.answer(kPoll, {{"0", message(2, "22", "No")}});
    network.hold(kPoll);
    // Lets a second poll go out and hang, so that its reply comes in only after the disposal.
    advance(3s);
    chat->showSendMsg();

    chat->dispose();
    network.release(kPoll);
    advance(1s);
    EXPECT_THAT(shownTexts(), IsEmpty());
    advance(10s);
    EXPECT_EQ(network.count(kPoll), 2);
}

} // namespace
} // namespace briscola::test
