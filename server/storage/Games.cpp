#include "server/storage/Games.h"

namespace briscola::server {

namespace {

struct SeatKey {
    GameId game = 0;
    PlayerId player;

    auto columns() { return std::tie(game, player); }
};

} // namespace

Game insertGame(Transaction& sql, const Terms& terms, Time now) {
    const GameId id =
        sql.number("INSERT INTO games (seats, win_score, championship, state, hand, score1, score2, winner,"
                   " claimed, opened_at) VALUES (?, ?, ?, ?, 1, 0, 0, 0, 0, ?) RETURNING id",
                   terms.seats, terms.winScore, terms.championship, GameState::Waiting, now);
    return {.id = id, .terms = terms};
}

std::optional<Game> findGame(Transaction& sql, GameId id) {
    return sql.row<Game>("SELECT id, seats, win_score, championship, state, hand, score1, score2, winner, claimed,"
                         " turn_since FROM games WHERE id = ?",
                         id);
}

std::optional<Game> oldestWaitingGame(Transaction& sql, const Terms& terms) {
    const auto id = sql.row<GameId>("SELECT id FROM games WHERE state = ? AND seats = ? AND win_score = ?"
                                    " AND championship = ? ORDER BY id LIMIT 1",
                                    GameState::Waiting, terms.seats, terms.winScore, terms.championship);
    return id ? findGame(sql, *id) : std::nullopt;
}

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

void storeSitter(Transaction& sql, GameId game, const Sitter& sitter) {
    sql.execute("INSERT INTO seats VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game_id, seat) DO UPDATE"
                " SET seen_at = excluded.seen_at, reserved = excluded.reserved, glove = excluded.glove,"
                " has_left = excluded.has_left",
                game, sitter.seat, sitter.player, sitter.takenAt, sitter.seenAt, sitter.reserved, sitter.glove,
                sitter.left);
}

void freeWaitingSeat(Transaction& sql, GameId game, const PlayerId& player) {
    if (sql.row<GameState>("SELECT state FROM games WHERE id = ?", game) != GameState::Waiting)
        return;
    sql.execute("DELETE FROM seats WHERE game_id = ? AND player_id = ?", game, player);
    if (sittersOf(sql, game).empty()) {
        sql.execute("DELETE FROM games WHERE id = ?", game);
        sql.execute("DELETE FROM hands WHERE game_id = ?", game);
    }
}

void freeWaitingSeatsUnseenSince(Transaction& sql, Time since) {
    for (const auto& [game, player] :
         sql.rows<SeatKey>("SELECT g.id, s.player_id FROM games g JOIN seats s ON s.game_id = g.id"
                           " WHERE g.state = ? AND s.seen_at < ?",
                           GameState::Waiting, since))
        freeWaitingSeat(sql, game, player);
}

void desertGamesUnseenSince(Transaction& sql, Time since) {
    sql.execute("UPDATE games SET state = ? WHERE state = ?"
                " AND NOT EXISTS (SELECT 1 FROM seats WHERE game_id = games.id AND seen_at >= ?)",
                GameState::Deserted, GameState::Playing, since);
}

void insertHand(Transaction& sql, GameId game, const StoredHand& hand, Time now) {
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
    return sql.row<MoveRecord>("SELECT g.seats, h.moves FROM games g JOIN seats s ON s.game_id = g.id"
                               " LEFT JOIN hands h ON h.game_id = g.id AND h.number = ?"
                               " WHERE g.id = ? AND s.player_id = ?",
                               hand, game, reader);
}

void dropHandsBefore(Transaction& sql, Time time) {
    sql.execute("DELETE FROM hands WHERE dealt_at < ?", time);
}

} // namespace briscola::server
