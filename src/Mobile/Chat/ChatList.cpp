#include "Mobile/Chat/ChatList.h"

#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

int idOf(const messaggiochat& message) {
    return toInt(toReal(message.myId));
}

} // namespace

void ChatList::sort() {
    std::ranges::sort(_messages, {}, idOf);
}

int ChatList::getLastReadMsg() const {
    return _messages.empty() ? 0 : idOf(_messages.back());
}

} // namespace briscola
