#include "Mobile/Chat/ChatMsgSpr.h"

#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr Millis kDisplayTime{7000};
constexpr double kBoxInset = 4;
constexpr double kTextInset = kBoxInset + 1;
constexpr Stroke kBorder{3, kWhite};
constexpr double kCorner = 20;

} // namespace

ChatMsgSpr::ChatMsgSpr(double width, double height)
    : _text(add<Quorvali_TextField>(width - 2 * kTextInset, height - 2 * kTextInset, Utils::getFontSizeMedium())) {
    drawBox({kBoxInset, kBoxInset, width - 2 * kBoxInset, height - 2 * kBoxInset}, {Fill{kChatRed}, kBorder}, kCorner);
    // The centred field hangs below the bubble, where a tap must not count.
    _text->setMouseEnabled(false);
    setVisible(false);
}

void ChatMsgSpr::setMsg(const std::string& text) {
    _text->setCenteredText(text, kTextInset, _text->height() + 2 * kTextInset);
    _shownAt = elapsed();
    setVisible(true);
}

void ChatMsgSpr::checkHideMsg() {
    if (!visible() || elapsed() - _shownAt <= kDisplayTime)
        return;
    setVisible(false);
    _text->setText("");
}

} // namespace briscola
