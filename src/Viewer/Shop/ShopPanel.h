#pragma once

#include "Platform/Controls/Button.h"
#include "Platform/Display/Sprite.h"
#include "Utils/ServerRequest.h"

namespace briscola {

/// What the glove shop and the reward box share: a green panel of one size, with "Chiudi" at its top right corner.
class ShopPanel : public Sprite {
public:
    static constexpr double kWidth = 460;
    static constexpr double kHeight = 470;

protected:
    static constexpr double kPadding = 20;
    static constexpr double kContentWidth = kWidth - 2 * kPadding;
    /// Below the glove and the close button.
    static constexpr double kContentTop = 84;

    ShopPanel();

    /// "Chiudi" was tapped.
    virtual void close() { removeFromParent(); }
    Button& closeButton() const { return *_close; }

    /// A button across the panel.
    Ptr<Button> addButton(std::string label, Button::Emphasis emphasis, double y);
    /// White, centred text across the panel, from `kContentTop`.
    Ptr<TextField> addText(double height, int fontSize);

    /// For a reply that the player must not lose by closing a panel: this one and the one around it stay until
    /// `onReply` has run, even off the stage.
    void sendAndStay(const ServerRequest& request, std::function<void(const Reply&)> onReply);

private:
    Ptr<Button> _close;
};

} // namespace briscola
