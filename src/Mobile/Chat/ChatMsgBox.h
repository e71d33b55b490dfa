#pragma once

#include "Platform/Display/Sprite.h"

namespace briscola {

/// One box of the phrase picker: a phrase, or the one that closes the picker.
class ChatMsgBox : public Sprite {
public:
    ChatMsgBox(double width, double height, std::string_view text, bool isClose, Callback onTapped);
};

} // namespace briscola
