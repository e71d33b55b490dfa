/*
 * Stores games, their seats and their dealt hands, in the caller's transaction. A game starts out
 * waiting, and is removed when its last sitter is freed before play; one in play that nobody has
 * been seen at lately becomes deserted. The joined reads fetch a game with its sitters, and
 * perhaps a hand, in a single statement, whose repeated rows are then folded into one result. Some
 * writes change no value and serve only to make concurrent transactions meet at a row.
 */
#include "server/storage/Games.h"

namespace briscola::server {

namespace {

struct SeatKey {
    GameId game = 0;
    PlayerId player;

    auto columns() { return std::tie(game, player); }
};

/// A game with one of its sitters, or with none, whose seat is then 0.
struct GameAndSitter {
    Game game;
    Sitter sitter;

    auto columns() { return std::tuple_cat(game.columns(), sitter.columns()); }
};

/// The same with a hand, or with none, whose number is then 0.
struct GameSitterAndHand {
    GameAndSitter game;
    StoredHand hand;

    auto columns() { return std::tuple_cat(game.columns(), hand.columns()); }
};

/// A statement that reads a game with each of its sitters in seat order, and with `more` columns from `joins`.
std::string gameAndSittersWhere(std::string_view condition, std::string_view more = "", std::string_view joins = "") {
    return std::string("SELECT g.id, g.seats, g.win_score, g.championship, g.state, g.hand, g.score1, g.score2,"
                       " g.winner, g.claimed, g.turn_since, s.seat, s.player_id, s.taken_at, s.seen_at, s.reserved,"
                       " s.glove, s.has_left")
        .append(more)
        .append(" FROM games g LEFT JOIN seats s ON s.game_id = g.id")
        .append(joins)
        .append(" WHERE ")
        .append(condition)
        .append(" ORDER BY s.seat");
}

// Each row repeats the game, so the first one's is taken. Two sitters make two rows, and give one
// game with two sitters; a game without sitters makes one row with seat 0, and gives an empty
// list. No rows mean no such game.
std::optional<std::pair<Game, std::vector<Sitter>>> gameAndSitters(std::vector<GameAndSitter> rows) {
    if (rows.empty())
        return std::nullopt;
    std::pair<Game, std::vector<Sitter>> found{rows.front().game, {}};
    for (GameAndSitter& row : rows) {
        if (row.sitter.seat != 0)
            found.second.push_back(std::move(row.sitter));
    }
    return found;
}

// Where a statement picks games by their state, the state is written out rather than bound: a plan made for any state
// could not tell that few games wait or play among all those that have ended, and would read them all.
static_assert(GameState::Waiting == GameState{0} && GameState::Playing == GameState{1});

} // namespace

Game insertGame(Transaction& sql, const Terms& terms, Time now) {
    const GameId id =
        sql.number("INSERT INTO games (seats, win_score, championship, state, hand, score1, score2, winner,"
                   " claimed, opened_at) VALUES (?, ?, ?, ?, 1, 0, 0, 0, 0, ?) RETURNING id",
                   terms.seats, terms.winScore, terms.championship, GameState::Waiting, now);
    // Only the id and the terms are filled in; the other fields keep the defaults of `Game` and
    // are not read back.
    return {.id = id, .terms = terms};
}

std::optional<Game> findGame(Transaction& sql, GameId id) {
    return sql.row<Game>("SELECT id, seats, win_score, championship, state, hand, score1, score2, winner, claimed,"
                         " turn_since FROM games WHERE id = ?",
                         id);
}

// Overwrites these columns with what `game` holds, so it should come from a read in the same
// transaction. The terms are not written.
void updateGame(Transaction& sql, const Game& game) {
    sql.execute("UPDATE games SET state = ?, hand = ?, score1 = ?, score2 = ?, winner = ?, claimed = ?, turn_since = ?"
                " WHERE id = ?",
                game.state, game.hand, game.score[0], game.score[1], game.winner, game.claimed, game.turnSince,
                game.id);
}

std::vector<Sitter> sittersOf(Transaction& sql, GameId game) {
    return sql.rows<Sitter>("SELECT seat, player_id, taken_at, seen_at, reserved, glove, has_left FROM seats"
                            " WHERE game_id = ? ORDER BY seat",
                            game);
}

std::optional<std::pair<Game, std::vector<Sitter>>> findGameAndSitters(Transaction& sql, GameId id) {
    static const std::string found = gameAndSittersWhere("g.id = ?");
    return gameAndSitters(sql.rows<GameAndSitter>(found, id));
}

std::optional<std::tuple<Game, std::vector<Sitter>, std::optional<StoredHand>>>
findGameSittersAndHand(Transaction& sql, GameId id, int hand) {
    // The number of the hand is a condition of the join, not of WHERE, so that a game without that
    // hand is still found.
    static const std::string found =
        gameAndSittersWhere("g.id = ?", ", h.number, h.deck, h.leader, h.score1, h.score2, h.moves",
                            " LEFT JOIN hands h ON h.game_id = g.id AND h.number = ?");
    // `hand` goes first because its "?" is in the join, ahead of the one for the id.
    auto rows = sql.rows<GameSitterAndHand>(found, hand, id);
    if (rows.empty())
        return std::nullopt;
    std::optional<StoredHand> stored;
    if (rows.front().hand.number != 0)
        stored = std::move(rows.front().hand);
    std::vector<GameAndSitter> games;
    for (GameSitterAndHand& row : rows)
        games.push_back(std::move(row.game));
    // There is at least one row here, so `gameAndSitters` has a value to give.
    auto [game, sitters] = std::move(*gameAndSitters(std::move(games)));
    return std::tuple(std::move(game), std::move(sitters), std::move(stored));
}

std::optional<std::pair<Game, std::vector<Sitter>>> oldestWaitingGame(Transaction& sql, const Terms& terms) {
    // The lowest id counts as the oldest. When no game matches, the inner SELECT yields NULL,
    // which equals no id, and the answer is empty.
    static const std::string oldest =
        gameAndSittersWhere("g.id = (SELECT id FROM games WHERE state = 0 AND seats = ? AND win_score = ?"
                            " AND championship = ? ORDER BY id LIMIT 1)");
    return gameAndSitters(sql.rows<GameAndSitter>(oldest, terms.seats, terms.winScore, terms.championship));
}

void insertSitter(Transaction& sql, GameId game, const Sitter& sitter) {
    // The values go by position, so their order must be that of the table's columns.
    sql.execute("INSERT INTO seats VALUES (?, ?, ?, ?, ?, ?, ?, ?)", game, sitter.seat, sitter.player, sitter.takenAt,
                sitter.seenAt, sitter.reserved, sitter.glove, sitter.left);
}

void updateSitter(Transaction& sql, GameId game, const Sitter& sitter) {
    // Naming the player as well as the seat keeps a late update from changing the row of somebody
    // who has taken the seat since.
    sql.execute("UPDATE seats SET seen_at = ?, reserved = ?, glove = ?, has_left = ?"
                " WHERE game_id = ? AND seat = ? AND player_id = ?",
                sitter.seenAt, sitter.reserved, sitter.glove, sitter.left, game, sitter.seat, sitter.player);
}

// Leaves the row's values as they are, but counts as a write: on PostgreSQL a concurrent
// transaction that writes the same seat, such as a sign of life, then conflicts with this one
// instead of missing its outcome.
void touchSeat(Transaction& sql, GameId game, Seat seat) {
    sql.execute("UPDATE seats SET seen_at = seen_at WHERE game_id = ? AND seat = ?", game, seat);
}

void touchGame(Transaction& sql, GameId game) {
    sql.execute("UPDATE games SET state = state WHERE id = ?", game);
}

void freeWaitingSeat(Transaction& sql, GameId game, const PlayerId& player) {
    if (game == 0) // A player who has never sat down.
        return;
    // A game that no longer exists gives an empty optional, which differs from `Waiting` too, so
    // nothing is done for it.
    if (sql.row<GameState>("SELECT state FROM games WHERE id = ?", game) != GameState::Waiting)
        return;
    sql.execute("DELETE FROM seats WHERE game_id = ? AND player_id = ?", game, player);
    // Looked up after the deletion, so that the game goes with its last sitter and
    // `oldestWaitingGame` cannot offer an empty table.
    if (sittersOf(sql, game).empty()) {
        sql.execute("DELETE FROM games WHERE id = ?", game);
        sql.execute("DELETE FROM hands WHERE game_id = ?", game);
    } else {
        // The game's own row has not changed, but writing it makes a concurrent transaction that
        // also writes it conflict with this one.
        touchGame(sql, game);
    }
}

void freeWaitingSeatsUnseenSince(Transaction& sql, Time since) {
    // The keys are all read before the first seat is freed. If both sitters of a game are overdue,
    // the first call leaves the game with one sitter and the second removes it.
    for (const auto& [game, player] :
         sql.rows<SeatKey>("SELECT g.id, s.player_id FROM games g JOIN seats s ON s.game_id = g.id"
                           " WHERE g.state = 0 AND s.seen_at < ?",
                           since))
        freeWaitingSeat(sql, game, player);
}

void desertGamesUnseenSince(Transaction& sql, Time since) {
    // One sitter seen at `since` or later keeps the game going; a game with no seats at all is
    // deserted too. The new state may be bound, since it does not help to pick the rows.
    sql.execute("UPDATE games SET state = ? WHERE state = 1"
                " AND NOT EXISTS (SELECT 1 FROM seats WHERE game_id = games.id AND seen_at >= ?)",
                GameState::Deserted, since);
}

void insertHand(Transaction& sql, GameId game, const StoredHand& hand, Time now) {
    // By position again, with the time of dealing last.
    sql.execute("INSERT INTO hands VALUES (?, ?, ?, ?, ?, ?, ?, ?)", game, hand.number, hand.deck, hand.leader,
                hand.score[0], hand.score[1], hand.moves, now);
}

std::optional<StoredHand> findHand(Transaction& sql, GameId game, int number) {
    return sql.row<StoredHand>(
        "SELECT number, deck, leader, score1, score2, moves FROM hands WHERE game_id = ? AND number = ?", game, number);
}

void updateMoves(Transaction& sql, GameId game, int hand, const std::string& moves) {
    sql.execute("UPDATE hands SET moves = ? WHERE game_id = ? AND number = ?", moves, game, hand);
}

std::optional<MoveRecord> findMoves(Transaction& sql, GameId game, int hand, const PlayerId& reader) {
    // The join with `seats` gives an answer only to a reader who has a seat in the game. The hand
    // is joined loosely, so such a reader gets a row even when that hand is not there.
    return sql.row<MoveRecord>("SELECT g.seats, h.moves FROM games g JOIN seats s ON s.game_id = g.id"
                               " LEFT JOIN hands h ON h.game_id = g.id AND h.number = ?"
                               " WHERE g.id = ? AND s.player_id = ?",
                               hand, game, reader);
}

void dropHandsBefore(Transaction& sql, Time time) {
    // Goes by the time of dealing alone, whatever the state of the game, so a game can outlast its
    // hands and `findHand` then finds none.
    sql.execute("DELETE FROM hands WHERE dealt_at < ?", time);
}

} // namespace briscola::server
