#pragma once

#include "server/core/Hand.h"
#include "server/handlers/Call.h"
#include "server/storage/Games.h"

namespace briscola::server {

/// Far longer than the app takes to play a card by itself when its player does not. A seat that lets its turn pass
/// unplayed for longer counts as silent, however many keep-alives it sends.
inline constexpr std::chrono::seconds kTurnAllowance(120);

/// The hand after its stored moves. Throws `StorageError` for a hand that could not have been played so.
Hand replayed(const StoredHand& stored, int seats);

/// A game as one of its players sees it, for the length of a call. Every change is stored as it is made.
class Table {
public:
    /// Nothing unless the caller sits in that game.
    static std::optional<Table> find(Call& call, GameId id);
    /// The game that the variable `gameVariable` names. Refuses a caller who does not sit there.
    static Table named(Call& call, std::string_view gameVariable = "GAMEID");
    /// The game in `GAMEID`. Refuses a caller who does not hold the seat in `seatVariable`.
    static Table atSeat(Call& call, std::string_view seatVariable);
    /// The same, read together with the hand numbered `hand`, which `storedHand` then gives.
    static Table atSeat(Call& call, std::string_view seatVariable, int hand);

    /// Seats the caller at the oldest table that waits on these terms, or else at a new one, as `isNew` tells.
    /// `player` is the caller's row, which a seat taken changes.
    static Table seat(Call& call, const Terms& terms, Player& player);
    /// Opens a table with the caller in seat 1, and deals its first hand.
    static Table open(Call& call, const Terms& terms, Player& player);

    const Game& game() const { return _game; }
    /// Whether the caller has just opened it.
    bool isNew() const { return _isNew; }
    const std::vector<Sitter>& sitters() const { return _sitters; }
    /// The hand numbered `number`, if it has been dealt: as it was read with the table, or else read now.
    std::optional<StoredHand> storedHand(int number) const;
    const Sitter& mine() const { return _sitters.at(_mine); }
    /// Null for an empty seat.
    const Sitter* sitterAt(Seat seat) const;
    bool lostByForfeit() const;
    /// The last sign that the sitter plays on. Keep-alives count only until a turn has been let pass for too long.
    Time signOfLife(const Sitter& sitter) const;

    void markPresent();
    /// Takes note that the caller has just stored a move.
    void markMoved();
    void setReserved(bool reserved);
    void putGlove();

    /// Scores a hand that is over, then deals the next one or settles the game.
    void finishHand(const Hand& hand, Seat leader);
    /// Frees a waiting seat, or forfeits a game in play.
    void leave();
    /// Whether the caller's side has won by forfeit and is told so for the first time.
    bool claim();

private:
    Table(Call& call, Game game, std::vector<Sitter> sitters);

    static std::optional<Table> seated(Call& call, Game game, std::vector<Sitter> sitters);
    /// Refuses a caller who does not hold `seat`.
    void requireSeat(Seat seat) const;

    /// Whoever asks for a seat no longer waits in an earlier one, and so can never meet themselves.
    static void standUp(Call& call, const Player& player);
    static Table openFor(Call& call, const Terms& terms, Player& player);
    void sitDown(Player& player);
    void start();
    void deal(Seat leader);
    void settle(GameState ending, Team winner);
    bool isAbsent(const Sitter& sitter) const;
    /// The seat that has let its turn pass for too long, or 0.
    Seat stalledSeat() const;
    void storeMine();

    Call* _call;
    Game _game;
    std::vector<Sitter> _sitters;
    std::size_t _mine = 0;
    bool _isNew = false;
    /// The number of the hand read with the table, if any, and that hand.
    int _handRead = 0;
    std::optional<StoredHand> _hand;
    /// Worked out when first needed, since it takes the hand.
    mutable std::optional<Seat> _stalledSeat;
};

/// The same for a game that does not exist as for somebody else's.
Refusal notYourGame();

} // namespace briscola::server
