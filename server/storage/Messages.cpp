#include "server/storage/Messages.h"

namespace briscola::server {

void insertMessage(Transaction& sql, GameId game, const PlayerId& sender, std::string_view phrase, Time now) {
    // A sequence would not do: its numbers can be committed out of order, and a poller would skip the late one.
    const auto last = sql.number("SELECT MAX(number) FROM chat WHERE game_id = ?", game);
    sql.execute("INSERT INTO chat VALUES (?, ?, ?, ?, ?)", game, last + 1, sender, phrase, now);
}

std::vector<Message> messagesAfter(Transaction& sql, GameId game, int number, int limit) {
    return sql.rows<Message>("SELECT c.number, c.player_id, p.name, c.phrase, c.sent_at FROM chat c"
                             " JOIN players p ON p.id = c.player_id"
                             " WHERE c.game_id = ? AND c.number > ? ORDER BY c.number LIMIT ?",
                             game, number, limit);
}

void dropMessagesBefore(Transaction& sql, Time time) {
    sql.execute("DELETE FROM chat WHERE sent_at < ?", time);
}

} // namespace briscola::server
