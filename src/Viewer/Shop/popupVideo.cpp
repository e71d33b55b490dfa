/*
 * Shows a framed picture over a pale veil that covers the stage, inviting the player to watch a
 * video for a glove. The static method decides from the stage and the player's points whether a
 * popup is made at all. A tap on the veil or the close sign just hides the popup, while a tap on
 * the picture hides it and then runs the callback.
 */
#include "Viewer/Shop/popupVideo.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Controls/Look.h"
#include "Platform/Display/TextField.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {

namespace {

/// A player needs more points than this to see the teaser.
constexpr double kPointsThreshold = 1015;

constexpr double kVeilAlpha = 0.4;
constexpr double kBoxWidth = 400;
constexpr double kBoxHeight = 340;
constexpr double kCorner = 24;
constexpr double kOutline = 4;
constexpr Rect kTitleArea{20, 22, kBoxWidth - 40, 44};
constexpr TextFormat kTitleFormat{.size = 30, .color = kWhite, .align = Align::Center, .bold = true};
constexpr double kPictureSide = 240;
constexpr Color kCloseColor = 0xD2372B;
constexpr Filter kShadow{.alpha = 0.5, .blur = 10, .distance = 5};
constexpr Filter kGlow{.color = look::kGold, .blur = 18, .strength = 2};

} // namespace

popupVideo::popupVideo(Callback videoClick) {
    const double stageW = mobSettings().stageW;
    const double stageH = mobSettings().stageH;
    const auto hide = [this] { setVisible(false); };

    // Added before the box, so it lies beneath it and takes the taps that fall beside the box.
    const auto veil = add<Sprite>();
    veil->drawBox({0, 0, stageW, stageH}, {.fill = Fill{kWhite, kVeilAlpha}});
    veil->onTap(*this, hide);

    const auto box = addChild(PubSettings::createBox(kBoxWidth, kBoxHeight, 0, 0, PubSettings::bgForms,
                                                     look::kDarkGreen, 1, 1, kCorner, look::kGold, kOutline));
    box->moveTo(toInt((stageW - kBoxWidth) / 2), toInt((stageH - kBoxHeight) / 2));
    box->setFilters({kShadow});

    const auto title = box->add<TextField>(kTitleArea.width, kTitleArea.height, kTitleFormat);
    title->moveTo(kTitleArea.x, kTitleArea.y);
    title->setText("Guadagna gratis un guanto!");

    _mettiImmagine(*box, std::move(videoClick));

    const auto close = box->addChild(PubSettings::createClose(1, kCloseColor));
    close->setX(kBoxWidth);
    close->onTap(*this, hide);
}

// Does nothing without a stage. The comparison is strict: 1015 points show no teaser, 1016 do.
void popupVideo::mostraFormVideo(Callback videoClick) {
    if (Sprite* stage = pubSettings().parentStage; stage && toReal(pubSettings().mieiPunti) > kPointsThreshold)
        stage->add<popupVideo>(std::move(videoClick));
}

void popupVideo::_mettiImmagine(Sprite& box, Callback videoClick) {
    // A plain pointer, so that the handlers registered on the picture below do not own the picture
    // themselves.
    Bitmap* picture = box.addChild(Img_Man::fit(Img_Man::get_teaser(false), kPictureSide)).get();
    // Centred across the box, and in height between the title's bottom edge at 22 + 44 = 66 and
    // the box's at 340. A picture 200 high gets y = (66 + 340 - 200) / 2 = 103.
    picture->moveTo(toInt((kBoxWidth - picture->width()) / 2),
                    toInt((kTitleArea.bottom() + kBoxHeight - picture->height()) / 2));
    picture->setHandCursor(true);
    picture->setFilters({kShadow});
    // setFilters replaces the whole list, so the shadow is named again beside the glow.
    picture->on(Pointer::Enter, *this, [picture] { picture->setFilters({kShadow, kGlow}); });
    picture->on(Pointer::Leave, *this, [picture] { picture->setFilters({kShadow}); });
    picture->onTap(*this, [this, videoClick = std::move(videoClick)] {
        // Hidden before the callback runs, so whatever that opens is not covered by the teaser.
        setVisible(false);
        videoClick();
    });
}

} // namespace briscola
