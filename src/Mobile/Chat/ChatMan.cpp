#include "Mobile/Chat/ChatMan.h"

#include "Mobile/MobUtils/MobUtils.h"
#include "Utils/PubSettings.h"

namespace briscola {

namespace {

constexpr Millis kPollPeriod{3000};
constexpr const char* kPoll = "getChatGame";
constexpr const char* kSend = "insertChatMsgGame";

} // namespace

ChatMan::ChatMan(std::string gameId, std::string gameType, std::function<void(const ChatList&)> onMessages)
    : _gameId(std::move(gameId)), _gameType(std::move(gameType)), _onMessages(std::move(onMessages)) {
    _pollTimer.start(kPollPeriod, [this] { poll(); });
}

void ChatMan::pushMsg(const std::string& text) {
    ServerRequest::gameProcedure(kSend, pubSettings().dburl)
        .with("gid", _gameId)
        .with("gtype", _gameType)
        .with("userIdName", pubSettings().userIdName)
        .with("userId", pubSettings().pid)
        .with("chatmsg", text)
        .send(*this, [](const Reply& reply) {
            if (reply.ioError())
                MobUtils::trackError(kSend, reply.error);
        });
}

void ChatMan::dispose() {
    _pollTimer.stop();
    endCallbacks();
}

void ChatMan::poll() {
    if (std::exchange(_pollOutstanding, true))
        return;
    ServerRequest::gameQuery(kPoll, pubSettings().dburl)
        .with("pid", pubSettings().pid)
        .with("gid", _gameId)
        .with("gtype", _gameType)
        .with("LastReadMsgId", std::exchange(_firstPoll, false) ? Value() : Value(_lastReadMsgId))
        .send(*this, [this](const Reply& reply) { read(reply); });
}

void ChatMan::read(const Reply& reply) {
    _pollOutstanding = false;
    if (!reply.readable())
        MobUtils::trackError(kPoll, reply.ioError() ? reply.error : "unreadable reply");

    ChatList messages;
    for (const auto& [key, value] : reply.variables) {
        // The server would send a garbled message again and again, so it must not hold up the ones after it.
        if (auto message = messaggiochat::parse(value.text()))
            messages.pushMsg(std::move(*message));
        else
            MobUtils::trackError(kPoll, "unreadable message");
    }
    if (messages.numMsg() == 0)
        return;
    messages.sort();
    _lastReadMsgId = messages.getLastReadMsg();
    _onMessages(messages);
}

} // namespace briscola
