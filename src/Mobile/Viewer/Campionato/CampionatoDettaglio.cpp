/*
 * Shows a championship's standing in four text lines above two buttons, one to ask for a game and
 * one to open the partial ranking. OrientationChange builds the lines and buttons from _campionato
 * and _standing, so both must be set before it runs; aggiornaCampionato replaces both and
 * refreshes the existing widgets in place. The cover is made once by the constructor, and the
 * partial ranking at its first opening, after which it is only hidden and shown again.
 */
#include "Mobile/Viewer/Campionato/CampionatoDettaglio.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Campionato/CampionatoClassificaParz.h"
#include "Mobile/Viewer/Campionato/CampionatoTexts.h"
#include "Mobile/Viewer/Campionato/FormCampionato.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

#include <algorithm>
#include <array>

namespace briscola {

namespace {

constexpr Color kEndedText = 0xFFA500;
constexpr Color kPlayInk = 0x704214;
constexpr Color kPlayTop = 0xF4A460;
constexpr Color kPlayBottom = 0xFFA500;
constexpr double kPlayInset = 8;
constexpr double kDimmed = 0.5;

constexpr double kPortraitMargin = 15;
constexpr double kLandscapeMargin = 8;
constexpr double kFirstLineGap = 10;
constexpr double kLineHeight = 200;
constexpr double kCoverTextMargin = 5;
constexpr double kCoverTextHeight = 500;

} // namespace

CampionatoDettaglio::CampionatoDettaglio(FormCampionato& formCampFhater, std::shared_ptr<Campionato> campionato,
                                         Standing standing)
    : _formCampFhater(formCampFhater), _campionato(std::move(campionato)), _standing(standing) {
    OrientationChange();
    _mettiCopertura();
}

void CampionatoDettaglio::aggiornaCampionato(std::shared_ptr<Campionato> mycampionato, Standing standing) {
    _campionato = std::move(mycampionato);
    _standing = standing;
    // Runs after both assignments, since the texts and their colour are taken from the new record
    // and standing.
    _aggiornaTesti();
    _btnGiocaSubito->setAlpha(_campionato->isTerminato ? kDimmed : 1);
}

void CampionatoDettaglio::setTerminato(std::shared_ptr<Campionato> mycampionato) {
    aggiornaCampionato(std::move(mycampionato), _standing);
}

void CampionatoDettaglio::abilitacontrolli(bool abilita) {
    _copertura->setVisible(!abilita);
}

void CampionatoDettaglio::_setLabelPoints(int points) {
    // Kept as well as shown, so the next layout writes the same points again.
    _standing.points = points;
    _setLabel(*_txtPunti, localization::L_Punti + ": " + std::to_string(points));
}

void CampionatoDettaglio::_setLabelPartiteRimanenti(int games) {
    // Three games out of a maximum of ten end the label with "3/10".
    _setLabel(*_txtPartite, MobLocalization::L_PARTITE_GIOCATE + ": " + std::to_string(games) + "/" +
                                std::to_string(_campionato->numgamesmax));
}

void CampionatoDettaglio::OrientationChange() {
    _mettiSfondo({.title = "Campionato - Info",
                  .fontSize = Utils::getFontSizeBig(),
                  .backAction = "indietro_da_dettaglio",
                  .infoAction = "info_da_dettaglio"});
    // A square stage counts as landscape and gets the smaller margin.
    const double margin = mobSettings().stageW < mobSettings().stageH ? kPortraitMargin : kLandscapeMargin;
    // The text lines come first, because the place of the buttons depends on where the last line
    // ends.
    Rect button = firstButton(_mettiTesti(margin), margin);
    _mettiGiocaSubito(button);
    // The second button reuses the rectangle of the first, moved down by its height and one
    // margin.
    button.y += button.height + margin;
    _mettiBottoneClassifica(button);

    // The dialog and the ranking are not rebuilt with the buttons, so each is told to adapt;
    // either may still be null.
    if (_dialog)
        _dialog->riposiziona();
    if (_classificaParz)
        _classificaParz->orientationChange();
}

void CampionatoDettaglio::chiudiClassificaCampionatoParziale() {
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_DETT;
    _formCampFhater.backgroundEntraCamp(true);
    // Hidden and not destroyed, so that _apriClassificaParziale can show the same object again.
    if (_classificaParz)
        _classificaParz->setVisible(false);
}

void CampionatoDettaglio::_indietro() {
    _formCampFhater.chiudiDettaglioCamp();
}

double CampionatoDettaglio::_mettiTesti(double margin) {
    // Holds the addresses of the members, so the loop below puts the new fields into the members
    // themselves.
    const std::array lines{&_txtPunti, &_txtPartite, &_txtPartecipanti, &_txtFine};
    double top = barHeight() + kFirstLineGap;
    // Shares the room among four lines with three margins between them. With a limit of 500, a
    // margin of 15 and a top of 75, each gets (500 + 15 - 75) / 4 - 15 = 95, and 4 * 95 + 3 * 15
    // fills the 425 exactly. No line gets more than kLineHeight.
    const double height = std::min(kLineHeight, (textLimit(margin) + margin - top) / lines.size() - margin);
    for (Ptr<TextField>* line : lines) {
        *line = page().add<Quorvali_TextField>(mobSettings().stageW - 2 * kSideMargin, height, Utils::getFontSizeBig(),
                                               kWhite, Align::Left);
    }
    // Needs all four fields to exist, and has to precede the placing, which measures the height of
    // the written text.
    _aggiornaTesti();
    for (const Ptr<TextField>* line : lines) {
        TextField& field = **line;
        field.moveTo(kSideMargin, top);
        // The buttons start right below, so a longer text that comes later has to fit the same room.
        field.setSize(field.width(), field.textHeight());
        top += field.textHeight() + margin;
    }
    // The loop adds a margin after the last line too, which is taken off here.
    return top - margin;
}

void CampionatoDettaglio::_mettiGiocaSubito(const Rect& place) {
    _btnGiocaSubito = page().addChild(
        PubSettings::createBoxCustom(place.width, place.height, kPlayInset, kWhite, kPlayInk, kPlayTop, kPlayBottom));
    _btnGiocaSubito->moveTo(place.x, place.y);
    // A rebuilt button starts without the dimming, so the state of the championship is applied
    // again.
    _btnGiocaSubito->setAlpha(_campionato->isTerminato ? kDimmed : 1);
    _btnGiocaSubito->setHandCursor(true);

    const auto label =
        _btnGiocaSubito->add<Quorvali_TextField>(place.width, place.height, Utils::getFontSizeBig(), kPlayInk);
    label->setCenteredText(MobLocalization::L_GIOCA_SUBITO, 0, place.height);
    // Lets the pointer events reach the button instead of the label that covers it.
    label->setMouseEnabled(false);

    _btnGiocaSubito->on(Pointer::Press, *this, [this] { _premiGiocaSubito(true); });
    // Undoes the dimming when the pointer slides off the button without a release.
    _btnGiocaSubito->on(Pointer::Leave, *this, [this] { _premiGiocaSubito(false); });
    _btnGiocaSubito->on(Pointer::Release, *this, [this] { _giocaSubito(); });
}

void CampionatoDettaglio::_mettiBottoneClassifica(const Rect& place) {
    const auto button =
        page().add<ButtonOption>(place.width, place.height, MobLocalization::L_CLASS_PARZIALE, Utils::getFontSizeBig());
    button->moveTo(place.x, place.y);
    button->onTap(*this, [this] { _apriClassificaParziale(); });
}

void CampionatoDettaglio::_mettiCopertura() {
    // A square, which serves both orientations.
    const auto [shorter, longer] = std::minmax(mobSettings().stageW, mobSettings().stageH);
    _copertura = upperLayer().add<Sprite>();
    _copertura->drawBox({0, 0, longer, longer}, {.fill = Fill{palette::kBackdropRed}});
    _copertura->setVisible(false);
    // As wide as the shorter side allows, so the text fits in both orientations.
    const auto text =
        _copertura->add<Quorvali_TextField>(shorter - 2 * kCoverTextMargin, kCoverTextHeight, Utils::getFontSizeBig());
    text->setText("Attendi...");
    text->moveTo(kCoverTextMargin, mobSettings().stageH / 7);
}

void CampionatoDettaglio::_aggiornaTesti() {
    _setLabelPoints(_standing.points);
    _setLabelPartiteRimanenti(_standing.numgames);
    _setLabel(*_txtPartecipanti, "Partecipanti: " + std::to_string(_standing.numg));
    _setLabel(*_txtFine, CampionatoTexts::_getStringaFine(*_campionato));
}

void CampionatoDettaglio::_setLabel(TextField& label, const std::string& text) const {
    // The colour is set along with each text, so the lines change colour at the first refresh
    // after the championship has ended.
    label.setColor(_campionato->isTerminato ? kEndedText : kWhite);
    label.setText(text);
}

void CampionatoDettaglio::_premiGiocaSubito(bool pressed) {
    if (!_campionato->isTerminato)
        _btnGiocaSubito->setAlpha(pressed ? kDimmed : 1);
}

void CampionatoDettaglio::_apriClassificaParziale() {
    // While a request for a game is in flight, the tap is ignored and the ranking stays closed.
    if (_alredyClicked)
        return;
    traceAction("classifica_parziale");
    if (!_classificaParz)
        _classificaParz = upperLayer().add<CampionatoClassificaParz>(*this);
    // Sent at every opening, since the constructor of the ranking requests nothing and a reused
    // one would still hold its earlier rows.
    _classificaParz->caricaClassifica();
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_LADDER_RUN;
    _classificaParz->setVisible(true);
}

} // namespace briscola
