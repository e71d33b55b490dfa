/*
 * Builds the frame, glove picture and close button that the shop's panels share, and places
 * further buttons and text on the same margins. sendAndStay holds owning pointers to a panel and
 * the panels around it while a request is out, so the reply handler can still use them after they
 * have left the stage.
 */
#include "Viewer/Shop/ShopPanel.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Platform/Controls/Look.h"
#include "Platform/Runtime.h"
#include "Utils/PubSettings.h"

#include <list>

namespace briscola {

namespace {

constexpr double kFrameWidth = 4;
constexpr double kGloveSide = 64;
constexpr double kGloveTop = 14;
constexpr double kButtonHeight = 44;
constexpr double kCloseWidth = 100;
constexpr int kButtonFontSize = 20;

/// The panels that wait for a reply, one entry for each request.
struct WaitingPanels {
    // A list, because its iterators stay valid while other requests add or erase entries; the
    // reply handler keeps one to its own entry.
    std::list<std::vector<Ptr<DisplayObject>>> entries;
};

} // namespace

ShopPanel::ShopPanel() {
    addChild(PubSettings::createBoxCustom(kWidth, kHeight, kFrameWidth, look::kGold, look::kInk, look::kDarkGreen,
                                          look::kInk));
    addChild(Img_Man::fit(Img_Man::get_boxe_glove(false), kGloveSide))->moveTo(kPadding, kGloveTop);

    _close = addButton(localization::L_Chiudi, Button::Emphasis::Plain, kPadding);
    _close->setWidth(kCloseWidth);
    _close->setX(kWidth - kPadding - kCloseWidth);
    // close() is virtual, so a tap also reaches an override, such as the one that stops the reward
    // box's timer.
    _close->onTap(*this, [this] { close(); });
}

Ptr<Button> ShopPanel::addButton(std::string label, Button::Emphasis emphasis, double y) {
    auto button = add<Button>(std::move(label), emphasis);
    button->setSize(kContentWidth, kButtonHeight);
    button->setFontSize(kButtonFontSize);
    button->moveTo(kPadding, y);
    return button;
}

Ptr<TextField> ShopPanel::addText(double height, int fontSize) {
    auto text = add<Quorvali_TextField>(kContentWidth, height, fontSize);
    text->moveTo(kPadding, kContentTop);
    return text;
}

void ShopPanel::sendAndStay(const ServerRequest& request, std::function<void(const Reply&)> onReply) {
    auto& waiting = perRun<WaitingPanels>().entries;
    const auto entry = waiting.emplace(waiting.end());
    // Climbs until a parent is no ShopPanel: a reward box inside the shop stores two pointers, the
    // shop alone one.
    for (DisplayObject* panel = this; dynamic_cast<ShopPanel*>(panel); panel = panel->parent())
        entry->push_back(panel->shared_from_this());

    request.send(*this, [&waiting, entry, onReply = std::move(onReply)](const Reply& reply) {
        onReply(reply);
        // Erased after onReply, because this entry may hold the last owners of the panel that
        // onReply works on.
        waiting.erase(entry);
    });
}

} // namespace briscola
