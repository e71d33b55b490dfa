/*
 * Builds a seat's badge in layers: a dark frame, a lit frame of the same size over it, the
 * picture, the countdown and the red away label. Whether the lit frame is visible is the whole
 * highlight state. setInfo swaps in a player's data, while the points and score texts are just
 * stored and reach the screen when the pop-up is shown. On other players' badges orientationChange
 * makes that pop-up anew, since its size and picture are fixed when it is built. A tap brings the
 * badge to the front and opens it.
 */
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Platform/Http.h"
#include "Utils/PubSettings.h"
#include "Viewer/ScoreText.h"

namespace briscola {

namespace {

constexpr Color kFrameColor = 0x303030;
constexpr Color kLitFrameColor = 0xE4E5E0;
constexpr Color kLineColor = 0x423189;
constexpr Color kFaceColor = 0xD8D8D8;
constexpr double kFrameWidth = 5;
constexpr Point kPicturePlace{6, 6};
// With a width of 100 the picture is 89 wide and runs from 6 to 95, which leaves the 5 of the
// frame on the right.
constexpr double kPictureMargins = 11;
constexpr Point kCountdownPlace{10, 0};

constexpr Point kAwayPlace{5, 2};
constexpr double kAwayHeight = 20;
constexpr TextFormat kAwayFormat{.size = 14, .color = 0xFF0000, .bold = true};
/// Keeps the red word legible on the dark frame and on any picture.
constexpr Filter kAwayHalo{.color = kWhite, .blur = 4, .strength = 8};

/// The glove's left edge, and the height on which it is centred.
constexpr Point kGloveAnchor{53, 28.5};

Ptr<Sprite> frame(int width, int height, Color color) {
    return PubSettings::createBoxCustom(width, height, kFrameWidth, color, kLineColor, kFaceColor, kFaceColor);
}

} // namespace

// _pictureUrl starts as a copy of _placeholderUrl, so the placeholder shows until setInfo runs;
// this needs _placeholderUrl declared first. The last two calls set the unlit state and give the
// pop-up a score text before any hand has ended.
giocatoreSprMob::giocatoreSprMob(bool own, const std::string& serverAddress, Callback beep, bool campionato)
    : miospr(own), myw(mobSettings().w_sprGiocatore), myh(mobSettings().h_sprGiocatore),
      nome(own ? "" : localization::L_InAttesa), _campionato(campionato),
      _placeholderUrl(serverAddress + PubSettings::picmisterx) {
    addChild(frame(myw, myh, kFrameColor));
    _litFrame = addChild(frame(myw, myh, kLitFrameColor));
    _mettiFoto();

    _countdown = add<sprAnimazioneTimerTiracarta>(myw, std::move(beep));
    _countdown->moveTo(kCountdownPlace);

    _awayLabel = add<TextField>(myw - 2 * kAwayPlace.x, kAwayHeight, kAwayFormat);
    _awayLabel->moveTo(kAwayPlace);
    _awayLabel->setFilters({kAwayHalo});
    _awayLabel->setMouseEnabled(false);

    stophighligth();
    SetPunteggio(0);
}

void giocatoreSprMob::setInfo(const giocatore& player) {
    pid = player.pid;
    nome = player.nome;
    _pointsText = (_campionato ? "P. Camp" : MobLocalization::L_PClass) + " " + player.posclass;

    // The localized word for "unknown" counts as no picture, just like an empty address.
    const bool hasPicture = !player.imgurl.empty() && player.imgurl != localization::L_Sconosciuto;
    // If the chosen address is no web address, the picture and the pop-up stay as they were.
    if (const std::string& url = hasPicture ? player.imgurl : _placeholderUrl; isWebAddress(url)) {
        _pictureUrl = url;
        _picture->load(url);
        orientationChange();
    }
    if (!miospr) {
        _picture->setHandCursor(true);
        _picture->onTap(*this, [this] { _apriPopup(); });
    }
}

// Calls repeated during a turn return early, so mostra() runs just on the change from dark to lit.
void giocatoreSprMob::starthighlight() {
    if (highlighted())
        return;
    _litFrame->setVisible(true);
    if (miospr) {
        _countdown->mostra();
        _countdown->setVisible(true);
    }
}

void giocatoreSprMob::stophighligth() {
    _litFrame->setVisible(false);
    _countdown->setVisible(false);
}

void giocatoreSprMob::setAbbandonato(bool away, bool leftAtOnce) {
    _awayLabel->setText(away || leftAtOnce ? localization::L_Disconnesso : "");
}

// Changes the stored text alone: a pop-up that is already open keeps the old score until it is
// shown again.
void giocatoreSprMob::SetPunteggio(int handsWon) {
    _scoreText = localization::L_Punteggio + " " + scoreText(handsWon, _lastHandPoints);
}

void giocatoreSprMob::mettiGuanto() {
    const auto glove = add<Bitmap>(Img_Man::fit(Img_Man::get_boxe_glove(false)->image(), myw - kGloveAnchor.x));
    // Centred on 28.5, a glove 67 high starts at -5, above the badge's edge.
    glove->moveTo(kGloveAnchor.x, kGloveAnchor.y - glove->height() / 2);
    // It stands out over the badge's top edge, onto the info button: a tap there is the button's.
    glove->setMouseEnabled(false);
}

void giocatoreSprMob::orientationChange() {
    if (miospr)
        return;
    // Must be read before the old pop-up is discarded, so that an open one reopens after the
    // rebuild.
    const bool wasOpen = _popup && _popup->visible();
    discard(_popup);
    _popup = add<giocatoreSpritePopup>(_pictureUrl);
    // The pop-up is a child of the badge but covers the stage, so the badge's own offset is taken
    // off: a badge at (200, 40) puts it at (-200, -40).
    _popup->moveTo(-x(), -y());
    _popup->closed.connect(*this, [this] { parent()->addChildAt(shared_from_this(), 0); });
    if (wasOpen)
        _mostraPopup();
}

void giocatoreSprMob::_mettiFoto() {
    _picture = add<ImageLoader>(myw - kPictureMargins, myw - kPictureMargins);
    _picture->moveTo(kPicturePlace);
    _picture->failed.connect(*this, [](const std::string& why) { MobUtils::trackError("giocatoreSprMob", why); });
    _picture->load(_pictureUrl);
}

void giocatoreSprMob::_apriPopup() {
    if (!_popup)
        return;
    // While its pop-up is open the badge lies above its siblings; afterwards it goes back beneath the table's boxes.
    parent()->addChild(shared_from_this());
    // It is a child already; adding it again lifts it above later children such as the glove.
    addChild(_popup);
    _mostraPopup();
}

} // namespace briscola
