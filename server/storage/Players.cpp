/*
 * Keeps players, their access tokens and their sign-ins in SQL tables, each call working inside
 * the transaction its caller passes. Tokens and cookies go through `hashOf` both when stored and
 * when looked up, so the queries compare hashes. Guests age by `seen_at`, sign-ins by
 * `renewed_at`.
 */
#include "server/storage/Players.h"

#include "server/core/Random.h"

namespace briscola::server {

void insertPlayer(Transaction& sql, const Player& player, Time now) {
    // Values match columns by position, so the table's column order matters here. The literal
    // zeros mean that a new row ignores the last game and conduct counts held in `player`.
    sql.execute("INSERT INTO players VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, 0)", player.id, player.kind,
                player.name, player.points, player.gloves, player.coins, player.deck, player.consented, now);
}

std::optional<Player> findPlayer(Transaction& sql, const PlayerId& id) {
    return sql.row<Player>("SELECT id, kind, name, points, gloves, coins, deck, consented, last_game, conduct_day,"
                           " abandoned_games, automatic_plays, may_pay_glove FROM players WHERE id = ?",
                           id);
}

void updatePlayer(Transaction& sql, const Player& player) {
    // An id without a row changes nothing, since an UPDATE inserts none.
    sql.execute("UPDATE players SET gloves = ?, coins = ?, deck = ?, consented = ?, last_game = ?, conduct_day = ?,"
                " abandoned_games = ?, automatic_plays = ?, may_pay_glove = ? WHERE id = ?",
                player.gloves, player.coins, player.deck, player.consented, player.lastGame, player.conductDay,
                player.abandonedGames, player.automaticPlays, player.mayPayGlove, player.id);
}

void markSeen(Transaction& sql, const PlayerId& id, Time now) {
    sql.execute("UPDATE players SET seen_at = ? WHERE id = ?", now, id);
}

std::int64_t countSeenSince(Transaction& sql, Time since) {
    // A player seen exactly at `since` counts, just as `dropGuestsUnseenSince` keeps a guest seen
    // then.
    return sql.number("SELECT COUNT(*) FROM players WHERE seen_at >= ?", since);
}

void insertToken(Transaction& sql, std::string_view token, const PlayerId& id) {
    sql.execute("INSERT INTO tokens VALUES (?, ?)", hashOf(token), id);
}

std::optional<PlayerId> ownerOfToken(Transaction& sql, std::string_view token) {
    return sql.row<PlayerId>("SELECT player_id FROM tokens WHERE hash = ?", hashOf(token));
}

void storeSignIn(Transaction& sql, std::string_view cookie, const PlayerId& id, Time now) {
    // For a known hash only `renewed_at` changes: the row keeps its first player, whatever `id` is
    // passed.
    sql.execute(
        "INSERT INTO sign_ins VALUES (?, ?, ?) ON CONFLICT (hash) DO UPDATE SET renewed_at = excluded.renewed_at",
        hashOf(cookie), id, now);
}

std::optional<PlayerId> ownerOfSignIn(Transaction& sql, std::string_view cookie) {
    return sql.row<PlayerId>("SELECT player_id FROM sign_ins WHERE hash = ?", hashOf(cookie));
}

void dropGuestsUnseenSince(Transaction& sql, Time since) {
    // Sign-ins go first, because the subquery finds their guests through the rows that the next
    // statement deletes.
    sql.execute("DELETE FROM sign_ins WHERE player_id IN (SELECT id FROM players WHERE kind = ? AND seen_at < ?)",
                PlayerKind::Guest, since);
    sql.execute("DELETE FROM players WHERE kind = ? AND seen_at < ?", PlayerKind::Guest, since);
}

void dropSignInsBefore(Transaction& sql, Time time) {
    sql.execute("DELETE FROM sign_ins WHERE renewed_at < ?", time);
}

} // namespace briscola::server
