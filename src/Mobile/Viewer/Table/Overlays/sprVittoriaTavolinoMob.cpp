#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"

#include "Locale/localization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Table/Overlays/PanelLook.h"
#include "Utils/Utils.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr int kWaitSeconds = 30;
constexpr Millis kSecond{1000};
constexpr double kPanelAlpha = 0.5;
constexpr double kGap = 5;
/// Cards show through the panel, and white text would be lost on them.
constexpr Filter kTextHalo{.color = PanelLook::kOutline, .blur = 6, .strength = 6};

std::string countdownText(int secondsLeft) {
    return localization::L_SecRimTermCD + std::to_string(secondsLeft);
}

} // namespace

sprVittoriaTavolinoMob::sprVittoriaTavolinoMob(Callback onClaim)
    : myw(toInt(mobSettings().stageW - 20)), myh(toInt(mobSettings().stageH / 1.8)), _onClaim(std::move(onClaim)) {
    PanelLook::draw(*this, myw, myh, kPanelAlpha);
    const auto news = _mettiRiga(localization::L_IlTuoAvvAbbPart, 2 * kGap);
    const auto offer = _mettiRiga(localization::L_OppDichVitTavTermCD, news->textBottom() + kGap);
    _countdownLine = _mettiRiga(countdownText(kWaitSeconds), offer->textBottom() + kGap);
    _mettiBottone(_countdownLine->textBottom() + kGap);
    _countdown.start(kSecond, [this] { _tick(); });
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
    const double bottom = myh - kGap;
    // At its full height in landscape the button would be taller than the box, and hide every word of it.
    const double height = std::min(width * 2 / 3, bottom - highestTop);
    buttonvinci = add<ButtonOption>(width, height, localization::L_DichVitt, Utils::getFontSizeBig());
    buttonvinci->moveTo((myw - buttonvinci->getwidth()) / 2.0, bottom - buttonvinci->getheight());
    buttonvinci->setEnabled(false);
}

void sprVittoriaTavolinoMob::_tick() {
    if (const int secondsLeft = kWaitSeconds - _countdown.count(); secondsLeft > 0) {
        _countdownLine->setText(countdownText(secondsLeft));
        return;
    }
    _countdown.stop();
    _countdownLine->setText("");
    buttonvinci->setEnabled(true);
    buttonvinci->onTap(*this, _onClaim);
}

} // namespace briscola
