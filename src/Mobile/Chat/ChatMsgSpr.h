#pragma once

#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

inline constexpr Color kChatRed = 0xD80000;

/// A speech bubble, which covers a badge for a few seconds with its player's latest phrase.
class ChatMsgSpr : public Sprite {
public:
    ChatMsgSpr(double width, double height);

    void setMsg(const std::string& text);
    /// Hides a phrase whose time is up.
    void checkHideMsg();

private:
    Ptr<Quorvali_TextField> _text;
    Millis _shownAt{};
};

} // namespace briscola
