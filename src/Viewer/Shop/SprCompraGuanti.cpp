/*
 * Sells gloves for coins and hands out the free one earned in the reward box. A chosen radio
 * button sets the current offer, and the buy button then either requests it or opens the coins
 * page, depending on the balance. Purchases and the free glove share one request path, whose reply
 * updates the coins and gloves in pubSettings and then tells the owner through the callback.
 * Controls stay disabled until the last outstanding reply is in.
 */
#include "Viewer/Shop/SprCompraGuanti.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Platform/Controls/RadioButton.h"
#include "Utils/PubSettings.h"
#include "Utils/Tooltip.h"
#include "Viewer/Shop/sprVideoReward.h"
#include "Viewer/SprMessaggioOk.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr int kDefaultGloves = 30;
// One glove for 0 coins, so the common reply code takes nothing off the balance and shows no
// purchase message.
constexpr GloveOffer kFreeGlove{1, 0};

constexpr double kHeaderHeight = 66;
constexpr int kHeaderFontSize = 24;
// Rows of 44 from 160 down: four end at 336, while a fifth would end at 380 and run into the buy
// button, which starts at 352.
constexpr double kOffersTop = 160;
constexpr double kOfferHeight = 44;
constexpr int kOfferFontSize = 20;
constexpr double kBuyTop = 352;
constexpr double kFreeGloveTop = 406;
constexpr int kMessageWidth = 430;
constexpr int kMessageHeight = 176;
constexpr int kTooltipWidth = 420;
constexpr int kTooltipHeight = 44;

std::string labelOf(const GloveOffer& offer) {
    return std::to_string(offer.gloves) + (offer.gloves == 1 ? " Guanto di Sfida - " : " Guanti di Sfida - ") +
           std::to_string(offer.coins) + " Quorvali Coins";
}

std::string successText(const GloveOffer& offer) {
    return "Complimenti, hai acquistato " + std::to_string(offer.gloves) +
           " Guanti di Sfida, puoi inziare subito ad utilizzarli creando sfide sempre più appassionanti!";
}

std::string errorText() {
    return "Si è verificato un errore durante l'operazione oppure non sei autorizzato a completare l'operazione. Se il "
           "problema persiste contatta il nostro supporto: " +
           MobSettingsConfig::supportEmail;
}

constexpr const char* kVideoInstructions =
    "Guarda un breve video promozionale per ottenere <b>gratis un guanto</b>. Al termine del video fai click sul "
    "pulsante giallo <b>sotto il video</b> per ottenere gratis il guanto, quindi attendi la scritta "
    "\"Complimenti hai ricevuto la ricompensa\" prima di chiudere questo box";

} // namespace

SprCompraGuanti::SprCompraGuanti(Callback onGlovesAdded) : _onGlovesAdded(std::move(onGlovesAdded)) {
    moveTo(toInt((mobSettings().stageW - kWidth) / 2), toInt((mobSettings().stageH - kHeight) / 2));
    addText(kHeaderHeight, kHeaderFontSize)
        ->setText("I Guanti di Sfida ti permettono di giocare partite con in palio 4 punti");

    _buy = addButton("Acquista", Button::Emphasis::Primary, kBuyTop);
    _buy->onTap(*this, [this] { buy(); });
    if (pubSettings().isVideo) {
        addButton("Oppure ottieni gratis un guanto", Button::Emphasis::Plain, kFreeGloveTop)->onTap(*this, [this] {
            openRewardBox();
        });
    }
    // Comes after _buy is made, because choosing an offer leads to select(), which dereferences
    // _buy for the tooltip.
    _mettiOfferte();
}

void SprCompraGuanti::RicompensaVideo() {
    requestGloves(kFreeGlove);
}

void SprCompraGuanti::_mettiOfferte() {
    const auto group = make<RadioGroup>();
    group->changed.connect(*this, [this] {
        // _offers and kGloveOffers run in parallel: button i was made from offer i, so the index
        // of the selected button finds its offer.
        for (std::size_t i = 0; i < _offers.size(); ++i) {
            if (_offers[i]->selected())
                select(kGloveOffers[i]);
        }
    });

    double y = kOffersTop;
    for (const GloveOffer& offer : kGloveOffers) {
        // The button enters _offers before it can be selected below, so the handler above can find
        // it there.
        const auto button = _offers.emplace_back(add<RadioButton>(group, labelOf(offer)));
        button->setSize(kContentWidth, kOfferHeight);
        button->setFontSize(kOfferFontSize);
        button->moveTo(kPadding, y);
        y += kOfferHeight;
        if (offer.gloves == kDefaultGloves)
            button->select();
    }
}

// Also called with _selected itself after a reply, to judge the same offer against the new
// balance; the assignment then changes nothing.
void SprCompraGuanti::select(const GloveOffer& offer) {
    _selected = offer;
    if (affordable()) {
        Tooltip::DeRegistraTooltip(*_buy);
    } else {
        // Centred in the panel, x is (460 - 420) / 2 = 20, and y is the top of the free glove's
        // button, 406. Both are converted from panel to global coordinates.
        const Point below = localToGlobal({(kWidth - kTooltipWidth) / 2, kFreeGloveTop});
        Tooltip::RegistraTooltip(*_buy, localization::L_NonHaiAbbCrediti, toInt(below.x), toInt(below.y), kTooltipWidth,
                                 kTooltipHeight);
    }
}

bool SprCompraGuanti::affordable() const {
    // A balance equal to the price is enough.
    return pubSettings().numCredits >= _selected.coins;
}

// The buy button stays enabled without enough coins, since it then leads to the coins page instead
// of sending a request.
void SprCompraGuanti::buy() {
    if (affordable())
        requestGloves(_selected);
    else
        PubSettings::navigateTourl(PubSettings::kCoinsPath, false);
}

void SprCompraGuanti::openRewardBox() {
    add<sprVideoReward>(guarded([this] { RicompensaVideo(); }),
                        pubSettings().isUsingXPRM ? PubSettings::XPRMMsg : kVideoInstructions);
}

void SprCompraGuanti::requestGloves(const GloveOffer& offer) {
    ++_requestsOut;
    enableControls(false);
    auto request = ServerRequest::procedure("ACQUISTAGUANTI");
    request.with("CREDITI", offer.coins).with("NUMGUANTI", offer.gloves).with("PID", pubSettings().pid);

    // The offer is captured by value: the argument may refer to _selected, and the reply must book
    // the amounts that were sent.
    sendAndStay(request, [this, offer](const Reply& reply) {
        // With a purchase and a free glove both out the count is 2. The first reply lowers it to 1
        // and leaves the controls disabled, the second to 0 and enables them.
        enableControls(--_requestsOut == 0);
        // A refusal leaves coins and gloves untouched and does not call _onGlovesAdded.
        if (!reply["result"].flag()) {
            showMessage(errorText());
            return;
        }
        if (offer.coins > 0)
            showMessage(successText(offer));
        pubSettings().numCredits -= offer.coins;
        pubSettings().numgloves += offer.gloves;
        // The balance may no longer cover the selected offer.
        select(_selected);
        // Runs after the totals are updated, so the listener can read the new number of gloves
        // from pubSettings.
        _onGlovesAdded();
    });
}

void SprCompraGuanti::showMessage(const std::string& html) {
    SprMessaggioOk::open(html, *this, toInt((kWidth - kMessageWidth) / 2), toInt(kOffersTop), kMessageWidth,
                         kMessageHeight);
}

// The button for the free glove is not among these, which is why requests can overlap and have to
// be counted.
void SprCompraGuanti::enableControls(bool enabled) {
    closeButton().setEnabled(enabled);
    _buy->setEnabled(enabled);
    for (const auto& offer : _offers)
        offer->setEnabled(enabled);
}

} // namespace briscola
