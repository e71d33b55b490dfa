#pragma once

#include "common/Rules.h"
#include "server/storage/Players.h"

namespace briscola::server {

/// What players must agree on to meet at a table.
struct Terms {
    int seats = 0;
    int winScore = 0;
    int championship = 0; ///< Its id; 0 for a quick match.

    bool operator==(const Terms&) const = default;
};

/// The values are stored.
enum class GameState { Waiting = 0, Playing = 1, PlayedOut = 2, Forfeited = 3, Deserted = 4 };

struct Game {
    GameId id = 0;
    Terms terms;
    GameState state = GameState::Waiting;
    int hand = 1;                    ///< The number of the last hand dealt.
    std::array<int, kTeams> score{}; ///< Hands won.
    Team winner = 0;
    bool claimed = false; ///< A winner has been told of the forfeit.
    Time turnSince;       ///< Since when the seat whose turn it is may play; zero when that is not known.

    auto columns() {
        return std::tie(id, terms.seats, terms.winScore, terms.championship, state, hand, score[0], score[1], winner,
                        claimed, turnSince);
    }
};

/// A player in a seat.
struct Sitter {
    Seat seat = 0;
    PlayerId player;
    Time takenAt;
    Time seenAt;
    bool reserved = false; ///< The table was opened for this player, who has not been told its id yet.
    bool glove = false;
    bool left = false;

    auto columns() { return std::tie(seat, player, takenAt, seenAt, reserved, glove, left); }
};

struct StoredHand {
    int number = 0;
    std::string deck;
    Seat leader = 0;
    std::array<int, kTeams> score{}; ///< Hands won before this one.
    std::string moves;               ///< As `Hand::record` writes them.

    auto columns() { return std::tie(number, deck, leader, score[0], score[1], moves); }
};

/// All that a poll for moves needs.
struct MoveRecord {
    int seats = 0;
    std::string moves;

    auto columns() { return std::tie(seats, moves); }
};

Game insertGame(Transaction& sql, const Terms& terms, Time now);
std::optional<Game> findGame(Transaction& sql, GameId id);
void updateGame(Transaction& sql, const Game& game);

/// In seat order.
std::vector<Sitter> sittersOf(Transaction& sql, GameId game);
/// A game and its sitters in seat order, read together.
std::optional<std::pair<Game, std::vector<Sitter>>> findGameAndSitters(Transaction& sql, GameId id);
/// The same, with the hand numbered `hand` if it has been dealt.
std::optional<std::tuple<Game, std::vector<Sitter>, std::optional<StoredHand>>>
findGameSittersAndHand(Transaction& sql, GameId id, int hand);
/// The oldest table on these terms that waits, and who sits there.
std::optional<std::pair<Game, std::vector<Sitter>>> oldestWaitingGame(Transaction& sql, const Terms& terms);
/// Seats a player.
void insertSitter(Transaction& sql, GameId game, const Sitter& sitter);
/// Stores what changed about one who sits there. A seat that another transaction has freed meanwhile is not made anew:
/// the two meet at its row.
void updateSitter(Transaction& sql, GameId game, const Sitter& sitter);
/// Gives the seat's row a new version, changing nothing in it, so that a transaction that writes the row beside this
/// one meets it there, even one that takes no predicate locks.
void touchSeat(Transaction& sql, GameId game, Seat seat);
/// Gives the game's row a new version. Whatever changes who sits at a table that waits changes its row too, so that two
/// transactions that do so at once always meet there, even those that take no predicate locks (see the database).
void touchGame(Transaction& sql, GameId game);
/// Frees the player's seat if the game is still waiting. A table that nobody sits at is removed.
void freeWaitingSeat(Transaction& sql, GameId game, const PlayerId& player);
void freeWaitingSeatsUnseenSince(Transaction& sql, Time since);
void desertGamesUnseenSince(Transaction& sql, Time since);

void insertHand(Transaction& sql, GameId game, const StoredHand& hand, Time now);
std::optional<StoredHand> findHand(Transaction& sql, GameId game, int number);
void updateMoves(Transaction& sql, GameId game, int hand, const std::string& moves);
/// Nothing unless `reader` sits in that game. A hand that has not been dealt has no moves.
std::optional<MoveRecord> findMoves(Transaction& sql, GameId game, int hand, const PlayerId& reader);
void dropHandsBefore(Transaction& sql, Time time);

} // namespace briscola::server
