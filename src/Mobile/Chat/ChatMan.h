#pragma once

#include "Mobile/Chat/ChatList.h"
#include "Platform/Clock.h"
#include "Utils/ServerRequest.h"

namespace briscola {

/// Carries a table's chat to and from the server. It polls from one period after its construction until `dispose`.
class ChatMan : public Object {
public:
    /// `onMessages` gets the new messages of a poll, oldest first, and never an empty list.
    ChatMan(std::string gameId, std::string gameType, std::function<void(const ChatList&)> onMessages);

    /// A phrase that does not get through is lost.
    void pushMsg(const std::string& text);
    void dispose();

private:
    void poll();
    void read(const Reply& reply);

    std::string _gameId;
    std::string _gameType;
    std::function<void(const ChatList&)> _onMessages;
    int _lastReadMsgId = 0;
    bool _firstPoll = true;
    bool _pollOutstanding = false;
    Timer _pollTimer;
};

} // namespace briscola
