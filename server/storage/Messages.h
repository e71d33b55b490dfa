#pragma once

#include "server/storage/Players.h"

namespace briscola::server {

struct Message {
    int number = 0; ///< Counts from 1 in each game.
    PlayerId sender;
    std::string senderName;
    std::string phrase;
    Time sentAt;

    auto columns() { return std::tie(number, sender, senderName, phrase, sentAt); }
};

void insertMessage(Transaction& sql, GameId game, const PlayerId& sender, std::string_view phrase, Time now);
/// The first `limit` messages after the one numbered `number`, in one statement; nothing unless `reader` sits in
/// that game.
std::optional<std::vector<Message>> messagesAfter(Transaction& sql, GameId game, const PlayerId& reader, int number,
                                                  int limit);
void dropMessagesBefore(Transaction& sql, Time time);

} // namespace briscola::server
