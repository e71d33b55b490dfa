/*
 * Offers two picture buttons with captions and a "?" button, and passes taps on as signals. The
 * constructor makes the parts once, and after that _posizionaBottoniLogin only moves them. Both
 * picture buttons share one lock, so the first tap on either closes both.
 */
#include "Mobile/Viewer/Start/SignInChoice.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kCaptionHeight = 250;
constexpr double kHoverAlpha = 0.7;

} // namespace

SignInChoice::SignInChoice(int fontSize) {
    // Made first, because the captions take their width from this button and the "?" button takes
    // its size from its height.
    btnLogin = _mettiBottone(Img_Man::get_fb_login(false), accountChosen);
    txtLogin = _mettiTesto(MobLocalization::L_COLLEGATI_CON_FB, kCaptionHeight, fontSize);

    btnMoreInfoLogin = add<Button>("?");
    btnMoreInfoLogin->setSize(btnLogin->height() / 2, btnLogin->height() / 2);
    btnMoreInfoLogin->setFontSize(Utils::getFontSizeMedium());
    btnMoreInfoLogin->onTap(*this, [this] { infoAsked.notify(); });

    txtLoginGhost = _mettiTesto(MobLocalization::L_LOGIN_GHOST, btnLogin->height(), fontSize);
    btnLoginGhost = _mettiBottone(Img_Man::get_fb_login_ghost(false), guestChosen);
}

// Stacks the parts downwards. Each place is worked out from a part already moved, so the order of
// the calls matters. Captions count by textBottom, since a field can be higher than its text. With
// the banner ending at 110 on a portrait stage 800 high, the account button starts at 310.
void SignInChoice::_posizionaBottoniLogin(double bannerBottom) {
    const MobSettings& app = mobSettings();
    const auto centred = [&app](const DisplayObject& part) { return (app.stageW - part.width()) / 2; };
    const double left = centred(*btnLogin);

    if (app.isLandscape()) {
        btnLogin->moveTo(left, bannerBottom + 20);
        txtLogin->moveTo(left, btnLogin->bounds().bottom() + 10);
        btnMoreInfoLogin->moveTo(btnLogin->bounds().right() + 20, txtLogin->y());
        txtLoginGhost->moveTo(left, txtLogin->textBottom() + 10);
        btnLoginGhost->moveTo(centred(*btnLoginGhost), txtLoginGhost->textBottom() + 10);
    } else {
        btnLogin->moveTo(left, bannerBottom + app.stageH / 4);
        txtLogin->moveTo(left, btnLogin->bounds().bottom() + 8);
        btnMoreInfoLogin->moveTo(centred(*btnMoreInfoLogin), txtLogin->textBottom() + 10);
        txtLoginGhost->moveTo(left, btnMoreInfoLogin->bounds().bottom() + 30);
        btnLoginGhost->moveTo(centred(*btnLoginGhost), txtLoginGhost->textBottom() + 30);
    }
}

Ptr<Bitmap> SignInChoice::_mettiBottone(const Ptr<Bitmap>& picture, Signal<>& chosen) {
    // The button keeps its size through a rotation, after which the stage is as wide as it is high now.
    const double limit = std::min(mobSettings().stageW * 2 / 3, mobSettings().stageH);
    auto button = add<Bitmap>(Img_Man::fit(picture->image(), limit));
    button->setHandCursor(true);
    button->on(Pointer::Enter, *this, [&shown = *button] { shown.setAlpha(kHoverAlpha); });
    button->on(Pointer::Leave, *this, [&shown = *button] { shown.setAlpha(1); });
    button->onTap(*this, [this, &chosen] {
        // The exchange locks and returns the earlier state, so only a tap that finds the choice
        // open is passed on.
        if (!std::exchange(_locked, true))
            chosen.notify();
    });
    return button;
}

Ptr<Quorvali_TextField> SignInChoice::_mettiTesto(const std::string& html, double height, int fontSize) {
    auto field = add<Quorvali_TextField>(btnLogin->width(), height, fontSize);
    field->setHtmlText(html);
    field->setMouseEnabled(false);
    return field;
}

} // namespace briscola
