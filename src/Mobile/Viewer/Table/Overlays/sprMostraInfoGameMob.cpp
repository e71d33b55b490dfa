/*
 * Fills and lays out a panel with the target score, the points of both sides and the cards of the
 * last trick. The constructor builds the veil, the box and its text rows once, and each call of
 * mostra sets the texts and then places everything from the top down. A row's place depends on the
 * text above it, the cards' place on the rows, and the panel's height on the cards, so these steps
 * cannot change places. A tap on the veil or on the box takes the cards out and hides the whole.
 */
#include "Mobile/Viewer/Table/Overlays/sprMostraInfoGameMob.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Mobile/Viewer/Table/Overlays/PanelLook.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "Viewer/ScoreText.h"

namespace briscola {

namespace {

constexpr double kNarrowStage = 400;
constexpr double kHeightBesideCards = 110;
constexpr double kTextX = 10;
constexpr Stroke kRule{2, 0x3CB371};
constexpr double kRuleMargin = 4;
constexpr double kCardMargin = 15;
constexpr double kGap = 5;

// A stage 360 wide gives 340, one 1024 wide gives 819.
double panelWidth() {
    const double stageWidth = mobSettings().stageW;
    return std::trunc(stageWidth < kNarrowStage ? stageWidth - 20 : 0.8 * stageWidth);
}

/// The own card lies under the one from across the table, with the neighbours' cards at either side.
Point cardPlace(int relative, int players, double firstRow, double secondRow, double cardHeight) {
    if (players == 2)
        return {kCardMargin, relative == 0 ? secondRow : firstRow};
    // Three columns for four players. With cards 100 wide, they start at 15, 115 and 230. The
    // middle one holds the own card and the one across, and the outer two hang half a card lower
    // than the first row, between the two rows. The step uses the full card width even when the
    // cards are shrunk.
    const double column = carta::_getWCarta() + kCardMargin;
    switch (relative) {
    case 0:
        return {column, secondRow};
    case 1:
        return {2 * column, firstRow + cardHeight / 2};
    case 2:
        return {column, firstRow};
    default:
        return {kCardMargin, firstRow + cardHeight / 2};
    }
}

} // namespace

sprMostraInfoGameMob::sprMostraInfoGameMob()
    : _width(panelWidth()), _height(std::trunc(kHeightBesideCards + 2 * carta::_getHCarta())) {
    // Added before the box, so that it lies beneath it.
    const auto veil = addChild(PubSettings::createVeil(PanelLook::kVeilAlpha));
    _box = add<Sprite>();
    _rules = _box->add<Sprite>();
    _cards = _box->add<Sprite>();

    const int size = Utils::getFontSizeMedium();
    _title = _box->add<Quorvali_TextField>(_width, Quorvali_TextField::lineHeight(size), size);
    _title->setText(MobLocalization::L_INFO_GAME);
    _winScore = _mettiRiga();
    _opponentPoints = _mettiRiga();
    _ownPoints = _mettiRiga();
    _lblUltimaPresa = _mettiRiga();
    _lblUltimaPresa->setText(localization::L_UltimaPresa);
    PanelLook::addClosePicture(*_box, _width);

    const auto close = [this] {
        reset();
        setVisible(false);
    };
    veil->onTap(*this, close);
    _box->onTap(*this, close);
    setVisible(false);
}

void sprMostraInfoGameMob::mostra(std::span<const Ptr<carta>> trick, Seat ownSeat, int players, int ownPoints,
                                  int opponentPoints, const std::string& winScore, std::span<const int> ownHands,
                                  std::span<const int> opponentHands) {
    _winScore->setText(MobLocalization::L_TIPO_PARTITA + ": " + winScore);
    _opponentPoints->setText(MobLocalization::L_AVV_PUNTEGGIO + ": " + scoreText(opponentPoints, opponentHands));
    _ownPoints->setText(MobLocalization::L_MIO_PUNTEGGIO + ": " + scoreText(ownPoints, ownHands));
    // Only after the texts are set, since the rows are placed by where the text above them ends.
    _posizionaRighe();

    // Takes out the trick shown before, also when there is no new one to put in its place.
    reset();
    if (!trick.empty())
        _mettiCarte(trick, ownSeat, players);

    // After _mettiCarte, which may change _height: both the outline and the centring on the stage
    // use it.
    PanelLook::draw(*_box, _width, _height);
    _box->moveTo(std::trunc((mobSettings().stageW - _width) / 2), std::trunc((mobSettings().stageH - _height) / 2));
    setVisible(true);
}

Ptr<TextField> sprMostraInfoGameMob::_mettiRiga() {
    // One line high: a long list of hands is set smaller, and does not push the table's buttons out of the panel.
    const int size = Utils::getFontSizeMedium();
    return _box->add<Quorvali_TextField>(_width - 2 * kTextX, Quorvali_TextField::lineHeight(size), size, kWhite,
                                         Align::Left);
}

// Each row hangs from the text bottom of the one before, so the layout follows the font size. The
// rules are drawn from the same values and are cleared first, because this runs each time the
// panel is shown.
void sprMostraInfoGameMob::_posizionaRighe() {
    _title->setY(2);
    _winScore->moveTo(kTextX, _title->textBottom() + kGap);
    _opponentPoints->moveTo(kTextX, _winScore->textBottom() + 8);
    _ownPoints->moveTo(kTextX, _opponentPoints->textBottom() + kGap);
    _lblUltimaPresa->moveTo(kTextX, _ownPoints->textBottom() + 2 * kGap);

    _rules->clearDrawing();
    for (const double y : {_title->textBottom(), _winScore->textBottom(), _ownPoints->textBottom() + kGap})
        _rules->drawLine({kRuleMargin, y}, {_width - kRuleMargin, y}, kRule);
}

void sprMostraInfoGameMob::_mettiCarte(std::span<const Ptr<carta>> trick, Seat ownSeat, int players) {
    const double fullHeight = carta::_getHCarta();
    const double firstRow = _lblUltimaPresa->textBottom() + kCardMargin;
    const double room = _height - firstRow;
    // Two rows of cards must fit below the text. With full cards 120 high, a panel of 350 and the
    // first row at 130, the room is 220, less than 240, so each card becomes 110 high and the
    // second row starts at 240 with no gap. If there is more room than two cards need, they keep
    // their size and the rows are 5 apart.
    const bool shrunk = room <= 2 * fullHeight;
    const double height = shrunk ? room / 2 : fullHeight;
    const double secondRow = firstRow + (shrunk ? height : fullHeight + kGap);

    for (const auto& card : trick) {
        const int relative = relativeSeat(card->giocatore, ownSeat, players);
        // Resized with each showing, as the room may differ from the last time.
        card->resizeCarta(height);
        _cards->addChild(card)->moveTo(cardPlace(relative, players, firstRow, secondRow, height));
    }
    // The panel ends one full card and a gap below the start of the second row.
    _height = std::trunc(secondRow + fullHeight + kGap);
}

} // namespace briscola
