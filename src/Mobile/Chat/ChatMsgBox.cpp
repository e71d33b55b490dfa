#include "Mobile/Chat/ChatMsgBox.h"

#include "Mobile/Chat/ChatMsgSpr.h"
#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr Color kCloseColor = 0x006600;
constexpr Stroke kBorder{2, kWhite};

} // namespace

ChatMsgBox::ChatMsgBox(double width, double height, std::string_view text, bool isClose, Callback onTapped) {
    drawBox({0, 0, width, height}, {Fill{isClose ? kCloseColor : kChatRed}, kBorder});
    const auto label = add<Quorvali_TextField>(width, height, Utils::getFontSizeMedium());
    label->setText(text);
    label->setY((height - label->textHeight()) / 2);
    // The centred field hangs below the box, over the gap to the next one.
    label->setMouseEnabled(false);
    setHandCursor(true);
    onTap(*this, std::move(onTapped));
}

} // namespace briscola
