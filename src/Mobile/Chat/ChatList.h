#pragma once

#include "Controller/messaggiochat.h"

#include <vector>

namespace briscola {

/// The messages of one reply.
class ChatList {
public:
    void pushMsg(messaggiochat message) { _messages.push_back(std::move(message)); }
    /// Oldest first.
    void sort();
    /// The id of the last message; 0 when there is none.
    int getLastReadMsg() const;
    int numMsg() const { return static_cast<int>(_messages.size()); }
    const std::vector<messaggiochat>& chatList() const { return _messages; }

private:
    std::vector<messaggiochat> _messages;
};

} // namespace briscola
