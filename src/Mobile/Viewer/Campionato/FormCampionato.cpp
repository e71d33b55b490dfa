/*
 * Runs the championship's home screen and what is opened from it. A tap on "Entra" asks for the
 * standing, and the reply creates or updates the detail screen; a seat found there comes back
 * through gameCampionatoCreated, which opens the table. Leaving the table leads back to the detail
 * screen and refreshes the standing. tab_selected tells which screen is in front, and the reply to
 * "Entra" consults it before it shows anything. A timer asks about the championship's end while no
 * table is open.
 */
#include "Mobile/Viewer/Campionato/FormCampionato.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Campionato/CampionatoDettaglio.h"
#include "Mobile/Viewer/Campionato/CampionatoHistory.h"
#include "Mobile/Viewer/Campionato/CampionatoTexts.h"
#include "Mobile/Viewer/Campionato/Viewer/Notice.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Utils/PubSettings.h"
#include "Utils/ReplyRow.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kPortraitMargin = 25;
constexpr double kLandscapeMargin = 15;
constexpr double kPalmaresPictureInset = 20;
/// Where a button's picture is centred, as a part of its width.
constexpr double kPictureColumn = 0.2;
constexpr Millis kEndPollPeriod{60000};

/// The reply holds the standing either in keys of its own or packed into its status.
CampionatoDettaglio::Standing standingOf(const Reply& reply) {
    // With "n" the values have keys of their own; otherwise the status itself is the row to
    // unpack.
    if (reply[0] == "n")
        return {reply["POINTS"].integer(), reply["NUM_GAMES"].integer(), reply["NUMG"].integer()};
    // The order is that of the packed row. Terminated is not read here, but it keeps Participants
    // at index 3.
    enum Field { Points, Games, Terminated, Participants };
    const ReplyRow packed(reply[0]);
    return {packed[Points].integer(), packed[Games].integer(), packed[Participants].integer()};
}

/// Beside the label: these pictures are as high as their buttons, and in the middle they would hide it.
void illustrate(ButtonOption& button, const Ptr<Bitmap>& picture) {
    // On a button 300 wide the column is at 60, so a picture 80 wide starts at 20.
    const double middle = button.getwidth() * kPictureColumn;
    button.addChild(picture)->moveTo(middle - picture->width() / 2, (button.getheight() - picture->height()) / 2);
}

bool atATable() {
    const E_TAB screen = mobSettings().tab_selected;
    return screen == E_TAB::E_CAMPO_GIOCO || screen == E_TAB::E_CAMPO_GIOCO_CAMP;
}

} // namespace

FormCampionato::FormCampionato(CampionatoOwner& mobmain, std::shared_ptr<Campionato> campionato)
    : _mobmain(mobmain), _campionato(std::move(campionato)), _fontSize(Utils::getFontSizeBig()) {
    // The same layout code serves the first build and each rotation; screens not yet created are
    // skipped.
    OrientationChange();
    _timerCampTerminato.start(kEndPollPeriod, [this] { _controllaTerminato(); });
}

void FormCampionato::aggiornaCampionato(std::shared_ptr<Campionato> campionato) {
    // The detail screen keeps the record it has until the next standing reply hands it this one.
    _campionato = std::move(campionato);
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_HP;
    // The text and the "Entra" button depend on whether a championship is running, so the page is
    // laid out anew.
    OrientationChange();
}

void FormCampionato::OrientationChange() {
    if (_palmares)
        _palmares->orientationChange();
    _mettiSfondo({.title = MobLocalization::L_CAMPIONATO,
                  .fontSize = _fontSize,
                  .backAction = "torna_indietro_da_hp_camp",
                  .infoAction = "info_da_hp_camp"});
    const double margin = mobSettings().isLandscape() ? kLandscapeMargin : kPortraitMargin;
    // The text goes in first, because the place of the buttons depends on where it ends.
    _mettiBottoni(firstButton(_mettiInfoCamp(margin), margin), margin);
    if (_dettaglioCamp)
        _dettaglioCamp->OrientationChange();
    // The wait box is dropped, not laid out again. The request goes on, and its reply can still
    // open the detail screen.
    discard(_attesa);
    if (_partitaCamp)
        _partitaCamp->onStage_OrientationChange();
}

void FormCampionato::chiudiDettaglioCamp() {
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_HP;
    // Hidden and kept, so that the next standing only has to update it.
    if (_dettaglioCamp)
        _dettaglioCamp->setVisible(false);
}

void FormCampionato::chiudiCampionatiHistory() {
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_HP;
    if (_palmares)
        _palmares->setVisible(false);
}

void FormCampionato::chiudiCampionatoLadderRun() {
    if (_dettaglioCamp)
        _dettaglioCamp->chiudiClassificaCampionatoParziale();
}

void FormCampionato::chiediAbbandonoGameCamp() {
    if (_partitaCamp)
        _partitaCamp->onexitgame();
}

double FormCampionato::_mettiInfoCamp(double margin) {
    const double top = barHeight() + margin;
    const auto text = page().add<Quorvali_TextField>(mobSettings().stageW - kSideMargin, textLimit(margin) - top,
                                                     _fontSize, kWhite, Align::Justify);
    text->setText(CampionatoTexts::_getInfoCamp(_campionato.get()));
    text->moveTo(kSideMargin / 2, top);
    // Measured after the text is set: with a top of 100 and a text 240 high, the result is 340.
    return top + text->textHeight();
}

void FormCampionato::_mettiBottoni(const Rect& first, double margin) {
    const auto entra =
        page().add<ButtonOption>(first.width, first.height, MobLocalization::L_ENTRA_CAMP, Utils::getFontSizeBig());
    illustrate(*entra, Img_Man::fit(Img_Man::get_podium(false), first.height));
    entra->moveTo(first.x, first.y);
    // Without a championship there is nothing to enter; the Palmares button keeps its place all
    // the same.
    entra->setVisible(_campionato != nullptr);
    entra->onTap(*this, [this] { _entra(); });

    const auto palmares = page().add<ButtonOption>(first.width, first.height, "Palmares", Utils::getFontSizeMedium());
    illustrate(*palmares, Img_Man::fit(Img_Man::get_classifica(false), first.height - kPalmaresPictureInset));
    palmares->moveTo(first.x, first.bottom() + margin);
    palmares->onTap(*this, [this] { _apriPalmares(); });
}

void FormCampionato::_entra() {
    if (_runningEntraCamp)
        return;
    // Cleared by the reply in backgroundEntraCamp. That method returns at once without a
    // championship and would leave the flag set, so this one relies on the button being hidden
    // then.
    _runningEntraCamp = true;
    traceAction("entra_da_menù_camp");
    showNotice(_attesa, backdropLayer(), MobLocalization::L_ATTENDI_CARICAMENTO_CAMP);
    backgroundEntraCamp(false);
}

void FormCampionato::backgroundEntraCamp(bool isBackGround) {
    if (!_campionato)
        return;
    ServerRequest::procedure("entraCamp")
        .with("PLAYERID", pubSettings().pid)
        .with("CAMPID", _campionato->idCamp)
        .with("pname", pubSettings().userIdName)
        .send(*this, [this, isBackGround](const Reply& reply) {
            // The championship is tested again, since aggiornaCampionato may have replaced it with
            // null while the request was under way.
            const bool hasStanding = reply[0].present() && _campionato;
            if (hasStanding)
                _aggiornaDettaglio(reply);
            // A background refresh must not take down the wait box of a tap or open the detail
            // screen.
            if (isBackGround)
                return;
            discard(_attesa);
            // Cleared with or without a standing, so that the player can tap again.
            _runningEntraCamp = false;
            // The player may have gone elsewhere meanwhile, and the Back key must keep acting on that screen.
            if (hasStanding && mobSettings().tab_selected == E_TAB::E_CAMPIONATO_HP) {
                mobSettings().tab_selected = E_TAB::E_CAMPIONATO_DETT;
                // The screen exists by now: hasStanding means that _aggiornaDettaglio has run, and
                // it creates the screen when there is none.
                _dettaglioCamp->setVisible(true);
            }
        });
}

void FormCampionato::_aggiornaDettaglio(const Reply& reply) {
    if (_dettaglioCamp) {
        _dettaglioCamp->aggiornaCampionato(_campionato, standingOf(reply));
        return;
    }
    _dettaglioCamp = backdropLayer().add<CampionatoDettaglio>(*this, _campionato, standingOf(reply));
    // Hidden at first, because a background request gets here too; the handler of a tap shows it.
    _dettaglioCamp->setVisible(false);
}

void FormCampionato::_apriPalmares() {
    traceAction("Palmares");
    // The screen is made once and kept, while the history is asked for at each opening.
    if (!_palmares)
        _palmares = upperLayer().add<CampionatoHistory>(*this);
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_HISTORY;
    _palmares->caricaHistory();
    _palmares->setVisible(true);
}

void FormCampionato::_controllaTerminato() {
    // The detail screen must exist before the request goes out, because the handler uses it
    // without a check.
    if (atATable() || !_dettaglioCamp || !_campionato || _campionato->isTerminato)
        return;
    ServerRequest::procedure("getCampTerminato")
        .with("CAMPID", _campionato->idCamp)
        .send(*this, [this](const Reply& reply) {
            // Only "0" marks the end; after another answer the next poll asks again.
            if (reply[0] != "0" || !_campionato)
                return;
            // The record is shared, so this also stops _giocaSubito from asking for games and the
            // timer from polling.
            _campionato->isTerminato = true;
            _dettaglioCamp->setTerminato(_campionato);
        });
}

void FormCampionato::gameCampionatoCreated(const Tabevents& te) {
    // The seat is taken even if the player has backed out while waiting for it, so the table must not open unseen.
    _mobmain.clearForTable();
    // Uncovers the detail screen. It also sets tab_selected to the home screen, so the table's own
    // value has to be set after it.
    chiudiCampionatiHistory();
    _dettaglioCamp->setVisible(true);
    setVisible(true);

    _backSound.start();
    // The championship is the detail screen's, for which the seat was requested; the one held here
    // may have been replaced meanwhile.
    _partitaCamp = make<BriscolaMob>(*this, te, _dettaglioCamp->getCampionato());
    _partitaCamp->addEventListener(Tabevents::EXIT_GAME_CAMPIONATO, *this, [this] { _esciDallaPartita(); });
    mobSettings().tab_selected = E_TAB::E_CAMPO_GIOCO_CAMP;
}

void FormCampionato::_esciDallaPartita() {
    // The controls, off since the seat was accepted, come back only in the callback, after an
    // interstitial that may be due.
    _mobmain.checkIntersitialAvail(guarded([this](bool) { _dettaglioCamp->abilitacontrolli(true); }));
    _partitaCamp->destroy();
    _partitaCamp->removeEventListener(Tabevents::EXIT_GAME_CAMPIONATO, *this);
    _partitaCamp.reset();
    // Left set, it would make _apriPartita give back each later seat.
    mobSettings().gameRunning = false;
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_DETT;

    ServerRequest::procedure("refreshUserInfoCamp")
        .with("PLAYERID", pubSettings().pid)
        .with("CAMPID", _dettaglioCamp->getCampionato()->idCamp)
        .send(*this, [this](const Reply& reply) {
            // Here a status means that there are no new values, whereas a reply to entraCamp needs
            // one to count as a standing.
            if (reply.variables.empty() || reply[0].present())
                return;
            _dettaglioCamp->_setLabelPartiteRimanenti(reply["NUM_GAMES"].integer());
            _dettaglioCamp->_setLabelPoints(reply["POINTS"].integer());
        });
}

} // namespace briscola
