/*
 * Stores chat phrases for a game and hands them out to players who poll. Both sides meet only in
 * the message table: a poll names the last message number it has read and gets those after it.
 */
#include "server/handlers/Handlers.h"

#include "common/ChatPhrases.h"
#include "server/core/Names.h"
#include "server/handlers/Table.h"
#include "server/storage/Messages.h"

#include <algorithm>
#include <limits>

namespace briscola::server {

namespace {

constexpr int kMessagesPerPoll = 50;

} // namespace

Variables sendChat(Call& call) {
    const std::string& phrase = call.arguments.text("chatmsg");
    // Only an exact match with a listed phrase passes, so no free text is ever stored.
    if (std::ranges::find(kChatPhrases, phrase) == kChatPhrases.end())
        throw Refusal(status::kMalformed, "chatmsg is not one of the phrases");
    insertMessage(call.sql, Table::named(call, "gid").game().id, call.caller, phrase, call.now);
    return done();
}

Variables pollChat(Call& call) {
    // A first poll may leave the number out, which reads from the start.
    const int lastRead = call.arguments["LastReadMsgId"].present()
                             ? call.arguments.integer("LastReadMsgId", 0, std::numeric_limits<int>::max())
                             : 0;
    const GameId game = call.arguments.gameId("gid");
    const auto messages = messagesAfter(call.sql, game, call.caller, lastRead, kMessagesPerPoll);
    // No result means a refusal, while an empty list is an ordinary reply without rows.
    if (!messages)
        throw notYourGame();
    Variables reply;
    for (const Message& message : *messages)
        addRow(reply, {localText(message.sentAt), message.phrase, message.sender, message.number,
                       shownName(message.senderName), game});
    return reply;
}

} // namespace briscola::server
