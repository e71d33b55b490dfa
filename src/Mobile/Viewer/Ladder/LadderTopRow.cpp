/*
 * Lays out a row of equally wide buttons and reports taps on home and on the period tabs through
 * signals. Each button goes through addButton, which lays the whole row out again; LadderScreen
 * calls riposiziona when the stage turns. The selected tab is the enabled one.
 */
#include "Mobile/Viewer/Ladder/LadderTopRow.h"

#include "Locale/localization.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/Utils.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr int kButtons = 6;
/// What the margins and gaps take of the stage's width.
constexpr double kSpacing = 50;
constexpr double kGap = 5;
/// The row is as high as this part of the room above the banner.
constexpr int kHeightParts = 7;
constexpr int kPictureMargin = 15;

// A stage of 410 gives (410 - 50) / 6 = 60. The 50 are three margins of 10, at both ends and after
// home, and four gaps of 5; another button changes both constants.
int tab_w() {
    return toInt((mobSettings().stageW - kSpacing) / kButtons);
}

} // namespace

LadderTopRow::LadderTopRow() {
    addButton("", Utils::getFontSizeBig(), &Img_Man::get_exit)->onTap(*this, [this] { homeTapped.notify(); });
    _mettiTab(localization::L_Mensile, LadderPeriod::Month);
    _mettiTab(localization::L_Settimanale, LadderPeriod::Week);
    _mettiTab(localization::L_Generale, LadderPeriod::Overall);
    // Takes the default of LadderView, with which a LadderScreen starts too, so tab and rows agree
    // from the beginning.
    _mostraPeriodo(LadderView().classificaattuale);
}

Ptr<ButtonOption> LadderTopRow::addButton(const std::string& label, int fontSize, const Img_Man::Picture* picture) {
    auto button = add<ButtonOption>(tab_w(), tab_h(), label, fontSize);
    _buttons.push_back({button, picture});
    riposiziona();
    return button;
}

void LadderTopRow::riposiziona() {
    double x = kMargin;
    for (const auto& [button, picture] : _buttons) {
        // Fitted to the shorter side: a button of 60 by 100 gets a picture of 45.
        if (picture)
            button->setImg(Img_Man::fit((*picture)(false), std::min(tab_w(), tab_h()) - kPictureMargin));
        button->resize(tab_w(), tab_h());
        button->moveTo(x, kMargin);
        x += tab_w() + (button == _buttons.front().button ? kMargin : kGap);
    }
}

int LadderTopRow::tab_h() {
    return toInt(AdMan::bannerTop() / kHeightParts);
}

void LadderTopRow::_mettiTab(const std::string& label, LadderPeriod period) {
    _tabs[period] = addButton(label, Utils::getFontSizeShort(), &Img_Man::get_classifica);
    _tabs[period]->onTap(*this, [this, period] {
        // Marks the tab before the signal starts the load, without waiting for a reply.
        _mostraPeriodo(period);
        periodTapped.notify(period);
    });
}

void LadderTopRow::_mostraPeriodo(LadderPeriod selected) {
    for (const auto& [period, tab] : _tabs)
        tab->setEnabled(period == selected);
}

} // namespace briscola
