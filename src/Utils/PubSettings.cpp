/*
 * Draws the boxes, close button and veil that screens share, and passes tracking, video and
 * navigation requests to the hosting page. The box helpers form a chain: createBoxCustom and
 * createVeil call createBox, which makes a sprite and lets getBoxGrapchis draw on it. The page
 * helpers read and write the one settings object that pubSettings() gives out, so a state set here
 * is seen by its other readers.
 */
#include "Utils/PubSettings.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Platform/Application.h"
#include "Platform/Display/Bitmap.h"
#include "Platform/Http.h"
#include "Platform/Runtime.h"
#include "Utils/HostingPage.h"
#include "Utils/Palette.h"

namespace briscola {

namespace {

constexpr double kCustomCorner = 20;

} // namespace

void PubSettings::getBoxGrapchis(Sprite& target, double width, double height, double /*offsetX*/, double offsetY,
                                 Color top, Color bottom, double alpha, double /*secondAlpha*/, double corner,
                                 Color lineColor, double lineWidth) {
    Style style{.fill = Fill{top, alpha, bottom, offsetY}};
    if (lineWidth != 0)
        style.stroke = Stroke{lineWidth, lineColor};
    target.clearDrawing();
    target.drawBox({0, 0, width, height}, style, corner);
}

Ptr<Sprite> PubSettings::createBox(double width, double height, double offsetX, double offsetY, Color top, Color bottom,
                                   double alpha, double secondAlpha, double corner, Color lineColor, double lineWidth) {
    auto box = make<Sprite>();
    getBoxGrapchis(*box, width, height, offsetX, offsetY, top, bottom, alpha, secondAlpha, corner, lineColor,
                   lineWidth);
    return box;
}

Ptr<Sprite> PubSettings::createBoxCustom(double width, double height, double inset, Color outer, Color line,
                                         Color innerTop, Color innerBottom) {
    auto frame = createBox(width, height, 0, 0, outer, outer, 1, 1, kCustomCorner, line, 1);
    // The face loses the inset on both sides: a 200 wide frame with an inset of 5 gets a 190 wide
    // face at x 5. The inset must stay below half the smaller side, or no face is left.
    auto face =
        createBox(width - 2 * inset, height - 2 * inset, 0, 0, innerTop, innerBottom, 1, 1, kCustomCorner, line, 1);
    frame->addChild(std::move(face))->moveTo(inset, inset);
    return frame;
}

Ptr<Sprite> PubSettings::createClose(double ratio, Color color) {
    auto button = make<Sprite>();
    button->drawCircle({}, 15 * ratio, {.fill = Fill{color}});
    button->setHandCursor(true);
    const auto cross = button->add<Bitmap>(Image::builtIn("close_cross.png"));
    cross->moveTo(-12 * ratio, -12 * ratio);
    // Keeps the pointer on the button itself, whose listeners and hand cursor would otherwise
    // compete with the picture on top.
    cross->setMouseEnabled(false);
    return button;
}

// Takes the stage's size at the time of the call, so a veil must be built again after the stage
// changes size.
Ptr<Sprite> PubSettings::createVeil(double alpha) {
    return createBox(mobSettings().stageW, mobSettings().stageH, 0, 0, palette::kDialogGreen, palette::kDialogGreen,
                     alpha, alpha, 0);
}

void PubSettings::TrackAction(const std::string& name, const std::string& value) {
    if (!HostingPage::present()) {
        MobUtils::trackAction(name, value);
        return;
    }
    // Only the page gets the changed label, and only its first blank is replaced: "a b c" goes out
    // as "a_b c".
    std::string label = value;
    if (const auto blank = label.find(' '); blank != std::string::npos)
        label[blank] = '_';
    HostingPage::call("TrackAction", {name, label});
}

void PubSettings::SP_Show_Video() {
    if (!HostingPage::present())
        return;
    // First, since the page may report back before the call returns.
    pubSettings().video_state = VideoState::Showing;
    HostingPage::call("showVideo");
}

void PubSettings::navigateTourl(const std::string& path, bool newPage) {
    // The coins path must match exactly. It opens a box inside the page, so newPage has no effect
    // on it.
    if (path == kCoinsPath) {
        HostingPage::call("openCoinsBox");
    } else {
        const std::string form = Variables{{"fbid", pubSettings().pid}}.encode();
        // The path is appended as it stands, so any slash between it and the canvas address must
        // already be in one of them.
        HostingPage::call("postForm", {MobSettingsConfig::canvasUrl + path, form, newPage ? "_blank" : "_top"});
    }
}

bool PubSettings::navigateAbsTourl(const std::string& address) {
    if (!isWebAddress(address))
        return false;
    navigateToURL(address);
    return true;
}

PubSettings& pubSettings() {
    return perRun<PubSettings>();
}

} // namespace briscola
