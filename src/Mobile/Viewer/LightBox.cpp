/*
 * Draws a dialog from stored settings. updateInfo stores them and lays out, riposiziona removes
 * all children and builds veil, panel, message and buttons anew for the current stage, and
 * updateMsg only changes the text in the existing field. Taps go from the buttons of the moment to
 * the dialog's two signals, so listeners connect once.
 */
#include "Mobile/Viewer/LightBox.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr Color kPanelBottom = 0x33CC33;
constexpr double kOutline = 5;
constexpr double kCorner = 20;
constexpr double kPadding = 10;
constexpr double kButtonMargin = 15;
/// From the panel's sides, when picture and buttons share a row.
constexpr double kRowMargin = 20;

// Centres the panel and cuts fractions off. On a stage of 800 by 480 a Normal panel is 533 by 240
// at (133, 120), and a Big one is 640 by 384 at (80, 48).
Rect panelRect(LightBox::Size size) {
    const double w = mobSettings().stageW;
    const double h = mobSettings().stageH;
    const bool big = size == LightBox::Size::Big;
    const double width = std::trunc(big ? w * 4 / 5 : w * 2 / 3);
    const double height = std::trunc(big ? h * 4 / 5 : h / 2);
    return {std::trunc((w - width) / 2), std::trunc((h - height) / 2), width, height};
}

} // namespace

LightBox::LightBox(bool yes, bool no, Ptr<DisplayObject> picture, std::string yesLabel, std::string message, Size size)
    : _size(size) {
    // Lays out at once, so that the message field exists before the first updateMsg.
    updateInfo(yes, no, std::move(picture), std::move(yesLabel), std::move(message));
    hide();
}

Ptr<Sprite> LightBox::createPanel(double width, double height) {
    return PubSettings::createBox(width, height, 0, 0, PubSettings::bgForms, kPanelBottom, 1, 1, kCorner,
                                  palette::kDialogGreen, kOutline);
}

void LightBox::riposiziona() {
    const Rect panel = panelRect(_size);
    // The buttons are square. A landscape panel 240 high gives a side of 110, a portrait panel 320
    // wide gives 130.
    const int side = toInt(mobSettings().isLandscape() ? panel.height / 2 - 10 : panel.width / 2 - 30);
    const double buttonsTop = panel.bottom() - side - kButtonMargin;

    removeChildren();
    addChild(PubSettings::createVeil());
    _mettiPannello(panel, buttonsTop);
    _mettiBottoni(panel, side, buttonsTop);
}

void LightBox::updateMsg(std::string message) {
    show();
    _message = std::move(message);
    _messageField->setHtmlText(_message);
}

void LightBox::updateInfo(bool yes, bool no, Ptr<DisplayObject> picture, std::string yesLabel, std::string message,
                          std::string noLabel) {
    _yes = yes;
    _no = no;
    _picture = std::move(picture);
    _yesLabel = std::move(yesLabel);
    _message = std::move(message);
    _noLabel = std::move(noLabel);
    riposiziona();
}

void LightBox::_mettiPannello(const Rect& panel, double buttonsTop) {
    const auto box = addChild(createPanel(panel.width, panel.height));
    box->moveTo(panel.x, panel.y);

    // The field ends above the buttons, so that a long message is set smaller and does not run under them.
    const double textBottom = _yes || _no ? buttonsTop - panel.y : panel.height - kPadding;
    _messageField =
        box->add<Quorvali_TextField>(panel.width - 2 * kPadding, textBottom - kPadding, Utils::getFontSizeMedium());
    _messageField->moveTo(kPadding, kPadding);
    _messageField->setHtmlText(_message);

    if (_picture)
        box->addChild(_picture)->moveTo((panel.width - _picture->width()) / 2,
                                        2 * kPadding + _messageField->textHeight());
}

void LightBox::_mettiBottoni(const Rect& panel, int side, double top) {
    const double middle = panel.center().x;
    const double centred = middle - side / 2.0;
    // With the middle at 400 and a side of 110, a Yes without a label starts at 275 and No beside
    // it at 417.5. A button centred on its own starts at 345.
    double yesX = _yesLabel.empty() ? middle - side - kButtonMargin : centred;
    double noX = _yes ? middle + kOutline / 2 + kButtonMargin : centred;

    // The picture reaches down into the buttons' row, so it moves to the left edge and the buttons
    // to the right. Its bounds count from the panel, but the buttons' places count from the
    // dialog, hence the added panel.y.
    if (_yes && _picture && top <= panel.y + _picture->bounds().bottom()) {
        _picture->setX(kRowMargin);
        noX = panel.right() - side - kRowMargin;
        yesX = _no ? noX - side - 5 : noX;
    }

    if (_yes) {
        btnConferma = _yesLabel.empty()
                          ? _mettiBottone(localization::L_Si, Utils::getFontSizeBig(), side, {yesX, top}, confirmed)
                          : _mettiBottone(_yesLabel, Utils::getFontSizeMedium(), side, {yesX, top}, confirmed);
    }
    if (_no) {
        const std::string& label = _noLabel.empty() ? localization::L_No : _noLabel;
        btnCancel = _mettiBottone(label, Utils::getFontSizeBig(), side, {noX, top}, cancelled);
    }
}

Ptr<ButtonOption> LightBox::_mettiBottone(const std::string& label, int fontSize, int side, Point place,
                                          Signal<>& tapped) {
    auto button = add<ButtonOption>(side, side, label, fontSize);
    button->moveTo(place);
    // The signal is a member of the dialog, not of the button, so the captured reference stays
    // valid for as long as the dialog lives.
    button->onTap(*this, [&tapped] { tapped.notify(); });
    return button;
}

} // namespace briscola
