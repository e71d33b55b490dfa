/*
 * Builds a half-transparent panel with two lines of text, a countdown line and a button, and calls
 * `_onClaim` when the enabled button is tapped. A one-second timer drives `_tick`, which lowers
 * `_secondsLeft` and enables the button at 0. `riposiziona` throws all children away and builds
 * them again, so what must survive a new layout lives in `_secondsLeft` and in the old button,
 * which is asked for its state.
 */
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"

#include "Locale/localization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Table/Overlays/PanelLook.h"
#include "Utils/Utils.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Millis kSecond{1000};
constexpr double kPanelAlpha = 0.5;
constexpr double kGap = 5;
/// Cards show through the panel, and white text would be lost on them.
constexpr Filter kTextHalo{.color = PanelLook::kOutline, .blur = 12, .strength = 12};

std::string countdownText(int secondsLeft) {
    return localization::L_SecRimTermCD + std::to_string(secondsLeft);
}

} // namespace

sprVittoriaTavolinoMob::sprVittoriaTavolinoMob(Callback onClaim) : _onClaim(std::move(onClaim)) {
    _countdown.start(kSecond, [this] { _tick(); });
    riposiziona();
}

void sprVittoriaTavolinoMob::riposiziona() {
    myw = toInt(mobSettings().stageW - 20);
    myh = toInt(mobSettings().stageH / 1.8);
    removeChildren();
    PanelLook::draw(*this, myw, myh, kPanelAlpha);
    const auto news = _mettiRiga(localization::L_IlTuoAvvAbbPart, 2 * kGap);
    const auto offer = _mettiRiga(localization::L_OppDichVitTavTermCD, news->textBottom() + kGap);
    // Measured with the full text even when the countdown is over and its line is empty, so that
    // the button gets the same room at every layout. `_mostraCountdown` then puts in the real
    // number.
    _countdownLine = _mettiRiga(countdownText(kWaitSeconds), offer->textBottom() + kGap);
    _mettiBottone(_countdownLine->textBottom() + kGap);
    _mostraCountdown();
}

Ptr<TextField> sprVittoriaTavolinoMob::_mettiRiga(const std::string& text, double y) {
    auto line = add<Quorvali_TextField>(myw - 2 * kGap, myh - y, Utils::getFontSizeMedium());
    line->moveTo(kGap, y);
    line->setFilters({kTextHalo});
    line->setText(text);
    return line;
}

void sprVittoriaTavolinoMob::_mettiBottone(double highestTop) {
    const double width = myw / 2.0;
    // On a 1280x720 stage the panel is 1260 by 400 and the button 630 wide; two thirds of that is
    // 420, so the room below the text decides.
    const double bottom = myh - kGap;
    // At its full height in landscape the button would be taller than the box, and hide every word of it.
    const double height = std::min(width * 2 / 3, bottom - highestTop);
    // Read before the pointer is replaced. At the first layout there is no button yet, which
    // counts as disabled.
    const bool enabled = buttonvinci && buttonvinci->enabled();
    buttonvinci = add<ButtonOption>(width, height, localization::L_DichVitt, Utils::getFontSizeBig());
    buttonvinci->moveTo((myw - buttonvinci->getwidth()) / 2.0, bottom - buttonvinci->getheight());
    buttonvinci->setEnabled(enabled);
    buttonvinci->onTap(*this, [this] {
        if (buttonvinci->enabled())
            _onClaim();
    });
}

void sprVittoriaTavolinoMob::_mostraCountdown() {
    _countdownLine->setText(_secondsLeft > 0 ? countdownText(_secondsLeft) : "");
}

void sprVittoriaTavolinoMob::_tick() {
    if (--_secondsLeft == 0) {
        _countdown.stop();
        buttonvinci->setEnabled(true);
    }
    _mostraCountdown();
}

} // namespace briscola
