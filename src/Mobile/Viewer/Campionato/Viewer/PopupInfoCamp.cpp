/*
 * Rebuilds the rules panel from the two stored hours and the current stage size. The veil, the
 * panel and the button are added in that order, so each lies above the one before. Visibility
 * belongs to the popup itself, which a new layout leaves alone, so an open panel stays open.
 */
#include "Mobile/Viewer/Campionato/Viewer/PopupInfoCamp.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Campionato/CampionatoTexts.h"
#include "Mobile/Viewer/LightBox.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr Point kTextOrigin{5, 10};
constexpr double kTextInset = 20;
constexpr double kButtonMargin = 15;
constexpr double kPortraitButtonInset = 30;

} // namespace

PopupInfoCamp::PopupInfoCamp(int h1, int h2) : _h1(h1), _h2(h2) {
    riposiziona();
    setVisible(false);
}

void PopupInfoCamp::riposiziona() {
    const MobSettings& settings = mobSettings();
    const double boxTxtW = std::trunc(settings.stageW * 2 / 3);
    const double boxTxtH = std::trunc(settings.stageH * 2 / 3);
    // In portrait on a 600 by 900 stage the panel is 400 by 600, and the button 200 - 30 = 170
    // wide and 120 high. Its top is at 600 - 120 - 15 = 465, which leaves the text a height of
    // 455.
    const double buttonW = std::trunc(boxTxtW / 2 - (settings.isLandscape() ? 0 : kPortraitButtonInset));
    const double buttonH = std::trunc(boxTxtH / 5);
    const double buttonTop = boxTxtH - buttonH - kButtonMargin;

    removeChildren();
    addChild(PubSettings::createVeil());
    sprTxt = addChild(LightBox::createPanel(boxTxtW, boxTxtH));
    sprTxt->moveTo(std::trunc((settings.stageW - boxTxtW) / 2), std::trunc((settings.stageH - boxTxtH) / 2));

    // The field ends above the button, so that the rules are set smaller and do not run under it.
    const auto txtMsg = sprTxt->add<Quorvali_TextField>(boxTxtW - kTextInset, buttonTop - kTextOrigin.y,
                                                        Utils::getFontSizeMedium(), kWhite, Align::Justify);
    txtMsg->moveTo(kTextOrigin);
    txtMsg->setHtmlText(CampionatoTexts::rules(_h1, _h2));

    btnConferma = add<ButtonOption>(buttonW, buttonH, "Ok", Utils::getFontSizeMedium());
    // The button is a child of the popup, not of the panel, so the panel's own position is added.
    btnConferma->moveTo(sprTxt->x() + (boxTxtW - buttonW) / 2, sprTxt->y() + buttonTop);
    btnConferma->onTap(*this, [this] { setVisible(false); });
}

} // namespace briscola
