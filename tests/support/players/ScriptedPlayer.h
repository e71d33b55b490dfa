#pragma once

#include "server/core/Calendar.h"
#include "tests/support/players/Client.h"
#include "tests/support/players/Deals.h"

namespace briscola::players {

/// The defaults are the app's cadence, and a brisk player's.
struct Pace {
    /// The app asks on every second tick of its timer.
    std::chrono::milliseconds poll{1400};
    std::chrono::milliseconds thinking{1000};
    std::chrono::milliseconds trickPause{2000};
    std::chrono::milliseconds keepAlive{30000};
    std::chrono::milliseconds chatPoll{3000};
    std::chrono::milliseconds onlinePoll{60000};

    /// Plays on with every step, whether the clock moves or not.
    static Pace instant() { return {.poll = {}, .thinking = {}, .trickPause = {}}; }
};

/// A player who sends what the app would send, to sit opposite the app or other scripted players.
/// It knows only what the replies tell it, and like the app it works out tricks, hands and the game for itself.
class ScriptedPlayer : public Client {
public:
    using Moment = std::chrono::system_clock::time_point;

    enum class Phase { Home, Waiting, Playing, Over };
    enum class Ending { None, Won, Lost, WonByForfeit, LostByForfeit, ClaimRefused };

    struct ChatLine {
        std::string sender;
        std::string phrase;

        bool operator==(const ChatLine&) const = default;
    };

    ScriptedPlayer(Transport transport, server::Clock clock, Pace pace = {});

    CardChoice chooseCard = firstSortedCard;
    /// A silent player's steps send nothing, as if the phone had lost its network.
    bool silent = false;
    /// A stalling player stays present but plays no card.
    bool stalling = false;
    /// Whether the end of a hand or a game is reported when the app would report it.
    bool sendsReports = true;

    /// `seats` is 2 or 4. These two answer whether the player got a seat.
    bool quickMatch(int seats, int winScore, bool glove = false);
    bool championshipMatch();

    /// Sends whatever is due by the clock, and never waits. A request that fails is sent again by a later step.
    /// A win is claimed when an opponent has left; against one who is only silent, call `claim`.
    void step();
    /// When a step next has something to send.
    Moment nextDue() const;

    /// Leaves a table that is not known to be full.
    Reply leave();
    Reply abandon();
    /// Whether the server accepted the claim of a win by forfeit.
    bool claim();
    Reply say(std::string_view phrase);
    Reply keepAlive();
    /// Sends any card as the next move, without taking note of it.
    Reply sendMove(const Card& card);

    Phase phase() const { return _phase; }
    bool over() const { return _phase == Phase::Over; }
    Ending ending() const { return _ending; }
    std::int64_t gameId() const { return _table.id; }
    Seat seat() const { return _table.seat; }
    int handNumber() const { return _table.handNumber; }
    /// The hand in play or just finished. Throws before the table has been seen full.
    const server::Hand& hand() const;
    int cardsPlayed() const { return _table.hand ? _table.hand->played() : 0; }
    bool myTurn() const;
    /// Hands won by teams 1 and 2.
    const std::array<int, kTeams>& score() const { return _table.score; }
    const std::vector<ChatLine>& chat() const { return _table.chat; }
    /// Of the requests that `step` sent, those that failed or were refused.
    int failures() const { return _failures; }

private:
    struct Table {
        std::int64_t id = 0;
        Seat seat = 0;
        int seats = 0;
        Value championship;
        int winScore = 0;
        int handNumber = 1;
        std::optional<server::Hand> hand;
        std::array<int, kTeams> score{};
        std::vector<ChatLine> chat;
        Value lastMessage;
    };

    bool sitDown(const Value& game, Seat seat, int seats, Value championship = {});
    bool seated() const { return _phase == Phase::Waiting || _phase == Phase::Playing; }
    bool chatting() const;
    Variables aboutGame(Variables variables) const;
    bool counted(bool succeeded);
    void end(Ending ending);

    void advanceGame();
    void askForHand();
    void playCard();
    void pollMoves();
    void takeNote(const Play& play);
    void finishHand();
    Reply reportGameOver(Variables variables);
    void checkPresence();
    void pollChat();

    server::Clock _clock;
    Pace _pace;
    Phase _phase = Phase::Home;
    Ending _ending = Ending::None;
    Table _table;
    int _failures = 0;
    Moment _gameDue;
    Moment _keepAliveDue;
    Moment _chatDue;
    Moment _onlineDue;
};

} // namespace briscola::players
