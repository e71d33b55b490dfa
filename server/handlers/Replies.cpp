/*
 * Builds the variables from which a caller learns about a table. One function makes a whole reply
 * about the caller's own seat; the other goes through the seats and adds to an existing reply who
 * sits there, with picture, last sign of life and points. The points come from the player or from
 * the championship entry, depending on the terms of the game.
 */
#include "server/handlers/Replies.h"

#include "server/core/Names.h"
#include "server/handlers/Profile.h"
#include "server/storage/Entries.h"

namespace briscola::server {

namespace {

/// At a championship table a badge shows championship points.
int pointsShown(const Call& call, const Game& game, const Player& player) {
    if (game.terms.championship == 0)
        return player.points;
    // A player without an entry in this championship shows the points of a default Entry.
    return findEntry(call.sql, game.terms.championship, player.id).value_or(Entry{}).points;
}

} // namespace

Variables seatFound(const Table& table) {
    const Game& game = table.game();
    return {{"0", 1},
            {"1", game.id},
            {"2", "Partita " + std::to_string(game.id)},
            {"3", table.mine().seat},
            {"4", kDataUrl},
            {"5", gameType(game.terms.seats)}};
}

void describeSeats(Variables& reply, const Call& call, const Table& table, const std::string& prefix) {
    for (Seat seat = 1; seat <= table.game().terms.seats; ++seat) {
        const Sitter* sitter = table.sitterAt(seat);
        // Empty both for a free seat and for a sitter whose player is not found; either way the id
        // becomes -1 and the texts blank.
        const auto player = sitter ? findPlayer(call.sql, sitter->player) : std::nullopt;
        const std::string picture = player ? pictureUrl(call.options, player->id) : "";
        const std::string number = std::to_string(seat);
        reply.set("player" + number, player ? player->id : "-1")
            .set(prefix + number + "name", player ? shownName(player->name) : "")
            .set(prefix + number + "pic", picture)
            .set("p" + number + "url", picture)
            .set("p" + number + "keepalive", utcStamp(sitter ? table.signOfLife(*sitter) : call.now))
            .set("points" + number, player ? Value(pointsShown(call, table.game(), *player)) : "");
    }
}

} // namespace briscola::server
