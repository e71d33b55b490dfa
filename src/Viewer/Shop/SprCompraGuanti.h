#pragma once

#include "Viewer/Shop/ShopPanel.h"
#include "common/GloveOffers.h"

namespace briscola {

class RadioButton;

/// The glove shop of the web build: gloves for coins, or one for watching a video. It centres itself on the stage, and
/// leaves its parent at "Chiudi".
class SprCompraGuanti : public ShopPanel {
public:
    /// `onGlovesAdded` is kept, so pass it through `guarded`.
    explicit SprCompraGuanti(Callback onGlovesAdded);

    /// Asks the server for the free glove.
    void RicompensaVideo();

private:
    void _mettiOfferte();
    void select(const GloveOffer& offer);
    bool affordable() const;
    void buy();
    void openRewardBox();
    /// Confirms the purchase with a panel unless the gloves were free.
    void requestGloves(const GloveOffer& offer);
    void showMessage(const std::string& html);
    void enableControls(bool enabled);

    Callback _onGlovesAdded;
    GloveOffer _selected{};
    /// The free glove may be asked for while a purchase is still out.
    int _requestsOut = 0;
    std::vector<Ptr<RadioButton>> _offers;
    Ptr<Button> _buy;
};

} // namespace briscola
