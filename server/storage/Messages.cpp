#include "server/storage/Messages.h"

namespace briscola::server {

void insertMessage(Transaction& sql, GameId game, const PlayerId& sender, std::string_view phrase, Time now) {
    // A sequence would not do: its numbers can be committed out of order, and a poller would skip the late one.
    const auto last = sql.number("SELECT MAX(number) FROM chat WHERE game_id = ?", game);
    sql.execute("INSERT INTO chat VALUES (?, ?, ?, ?, ?)", game, last + 1, sender, phrase, now);
}

std::optional<std::vector<Message>> messagesAfter(Transaction& sql, GameId game, const PlayerId& reader, int number,
                                                  int limit) {
    // The reader's seat comes with no message, numbered 0, when there is none to read.
    auto found = sql.rows<Message>("SELECT c.number, c.player_id, p.name, c.phrase, c.sent_at FROM seats s"
                                   " LEFT JOIN (chat c JOIN players p ON p.id = c.player_id)"
                                   " ON c.game_id = s.game_id AND c.number > ?"
                                   " WHERE s.game_id = ? AND s.player_id = ? ORDER BY c.number LIMIT ?",
                                   number, game, reader, limit);
    if (found.empty())
        return std::nullopt;
    std::erase_if(found, [](const Message& message) { return message.number == 0; });
    return found;
}

void dropMessagesBefore(Transaction& sql, Time time) {
    sql.execute("DELETE FROM chat WHERE sent_at < ?", time);
}

} // namespace briscola::server
