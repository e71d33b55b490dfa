/*
 * Builds the backdrop, title bar and rules panel that championship screens share, and works out
 * where two big buttons fit above the ad banner. A layout goes through _mettiSfondo, which redraws
 * the backdrop, empties the page layer and puts a new bar on it. Taps on the bar are sorted by
 * their x alone into back, rules or nothing.
 */
#include "Mobile/Viewer/Campionato/Viewer/CampionatoScreen.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Color kBarBorder = 0x531B00;
constexpr double kBarAlpha = 0.8;
constexpr double kIconInset = 10;
constexpr double kBackMargin = 20;
constexpr double kInfoMargin = 10;
/// The part of the stage's height that a big button has at least.
constexpr double kLowestButton = 0.1;

/// Where two buttons of no height would begin.
double buttonsFloor(double margin) {
    // Three margins are taken off: above the first button, between the two, and below the second.
    return AdMan::bannerTop() - 3 * margin;
}

} // namespace

// The page is created inside the backdrop layer, so that layer has to exist first. The upper layer
// is added last and therefore covers both.
CampionatoScreen::CampionatoScreen()
    : _primoLev(add<Sprite>()), _page(_primoLev->add<Sprite>()), _secondoLev(add<Sprite>()) {}

int CampionatoScreen::barHeight() {
    return toInt(mobSettings().stageH / 7);
}

double CampionatoScreen::textLimit(double margin) {
    return buttonsFloor(margin) - 2 * kLowestButton * mobSettings().stageH;
}

Rect CampionatoScreen::firstButton(double textBottom, double margin) {
    // The two buttons share what the text leaves, but neither gets less than a tenth of the stage.
    // With a stage height of 1000, the banner at 900, a margin of 20 and text down to 440, each is
    // (840 - 440) / 2 = 200 high: the first spans 460 to 660, the second 680 to 880.
    const double height = std::max((buttonsFloor(margin) - textBottom) / 2, kLowestButton * mobSettings().stageH);
    return {kSideMargin, textBottom + margin, mobSettings().stageW - 2 * kSideMargin, height};
}

void CampionatoScreen::traceAction(const std::string& action) {
    MobUtils::trackAction("CAMPIONATO", action);
}

void CampionatoScreen::_mettiSfondo(const TitleBar& bar) {
    _primoLev->clearDrawing();
    _primoLev->drawBox({0, 0, mobSettings().stageW, mobSettings().stageH}, {.fill = Fill{palette::kBackdropRed}});
    // Only the page is emptied; what a screen added to the backdrop layer itself, such as a list's
    // scroll pane, survives the layout.
    _page->removeChildren();
    _mettiBarra(bar);
    if (_popupInfoCamp)
        _popupInfoCamp->riposiziona();
}

void CampionatoScreen::_mettiBarra(const TitleBar& bar) {
    const double width = mobSettings().stageW;
    const double height = barHeight();
    const double alpha = bar.opaque ? 1 : kBarAlpha;
    const auto box = _page->addChild(PubSettings::createBox(width, height, 0, 0, palette::kGreenTop,
                                                            palette::kGreenBottom, alpha, alpha, 0, kBarBorder, 1));
    // The handler keeps its own copy of `bar`, since the caller's reference may be gone when the
    // tap comes.
    box->onTap(*this, [this, bar](const PointerEvent& tap) { _onBarraTap(bar, tap.local); });

    const auto icon = [&](const Img_Man::Picture& picture) {
        auto bitmap = box->addChild(Img_Man::fit(picture(false), height - kIconInset));
        bitmap->setY((height - bitmap->height()) / 2);
        bitmap->setHandCursor(true);
        return bitmap;
    };
    const auto back = icon(Img_Man::get_exit);
    back->setX(kBackMargin);
    const auto info = icon(Img_Man::get_info);
    info->setX(width - kInfoMargin - info->width());

    // A centred title keeps clear of the icons too, and wraps where the stage is narrow.
    const double left = bar.fillsBand ? height + kBackMargin : back->bounds().right();
    // A centred title gets the same space on both sides: on a width of 400 with the back icon
    // ending at 70, it runs from 70 to 330.
    const double right = width - (bar.fillsBand ? height + kInfoMargin : left);
    const auto title = box->add<Quorvali_TextField>(right - left, height, bar.fontSize);
    title->setCenteredText(bar.title, left, height);
    title->setMouseEnabled(false);
}

void CampionatoScreen::_onBarraTap(const TitleBar& bar, Point at) {
    if (at.x < barHeight() + kBackMargin) {
        traceAction(bar.backAction);
        _indietro();
    } else if (at.x > mobSettings().stageW - barHeight() - kInfoMargin) {
        traceAction(bar.infoAction);
        _visualizzaInfo();
    }
}

void CampionatoScreen::_visualizzaInfo() {
    // The panel is built at the first request and then reused; later layouts reposition it through
    // _mettiSfondo.
    if (!_popupInfoCamp) {
        const auto campionato = getCampionato();
        _popupInfoCamp = campionato ? _secondoLev->add<PopupInfoCamp>(campionato->starthour1, campionato->starthour2)
                                    : _secondoLev->add<PopupInfoCamp>(0, 0);
    }
    _popupInfoCamp->show();
}

} // namespace briscola
