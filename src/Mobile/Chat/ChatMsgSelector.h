#pragma once

#include "Platform/Display/Sprite.h"

namespace briscola {

/// The picker of the chat's fixed phrases. It fills the stage above the banner.
class ChatMsgSelector : public Sprite {
public:
    /// A tap on a phrase calls both; one on "Chiudi" only `onClose`.
    ChatMsgSelector(std::function<void(const std::string&)> onSend, Callback onClose);

    /// Lays the picker out for the stage's size.
    void orientationChange();

private:
    std::function<void(const std::string&)> _onSend;
    Callback _onClose;
};

} // namespace briscola
