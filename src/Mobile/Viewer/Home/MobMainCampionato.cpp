/*
 * Opens the championship from the home screen and handles the ways back from it. A tap sends a
 * request, and the reply decides between the championship form, the final ranking and an error
 * box. Both screens are built once, then hidden and updated instead of built again, so the closing
 * methods only hide them. tab_selected follows what is open, and the home controls stay off until
 * the player returns.
 */
#include "Mobile/Viewer/Home/MobMain.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/Viewer/Campionato/CampionatoClassifica.h"
#include "Mobile/Viewer/Campionato/FormCampionato.h"
#include "Mobile/Viewer/Campionato/Viewer/Notice.h"
#include "Utils/PubSettings.h"

namespace briscola {

namespace {

// A championship's STATUS. Between these two its final ranking is being computed.
constexpr int kRunning = 1;
constexpr int kRanked = 3;

// Copies the reply's fields under the server's own key names. Only a "terminato" of exactly 1
// marks the championship as ended.
std::shared_ptr<Campionato> campionatoOf(const Reply& reply) {
    return std::make_shared<Campionato>(Campionato{.idCamp = reply["ID"].real(),
                                                   .startdate = reply["START_DATE"].text(),
                                                   .endDate = reply["END_DATE"].text(),
                                                   .days = reply["DAYS"].text(),
                                                   .starthour1 = reply["START_HOUR1"].integer(),
                                                   .starthour2 = reply["START_HOUR2"].integer(),
                                                   .numgamesmax = reply["NUM_GAMES_MAX"].integer(),
                                                   .numgamesmaxplayer = reply["NUM_GAMES_MAX_PLAYER"].integer(),
                                                   .pointsfactor = reply["POINTS_FACTOR"].integer(),
                                                   .isTerminato = reply["terminato"].integer() == 1});
}

} // namespace

void MobMain::chiudiFormCampionato() {
    if (_formCampionato)
        _formCampionato->setVisible(false);
    _backHome();
}

void MobMain::chiudiClassificaCampionato() {
    if (_formClassificaCampionato)
        _formClassificaCampionato->setVisible(false);
    _backHome();
}

// This and the next three methods pass the call on to the form, if it has been built. They change
// neither the screen number nor the home controls here, unlike the two methods above, which lead
// back home.
void MobMain::_chiudiFormDettCampionato() {
    if (_formCampionato)
        _formCampionato->chiudiDettaglioCamp();
}

void MobMain::chiediAbbandonoGameCamp() {
    if (_formCampionato)
        _formCampionato->chiediAbbandonoGameCamp();
}

void MobMain::chiudiCampionatoLadderRun() {
    if (_formCampionato)
        _formCampionato->chiudiCampionatoLadderRun();
}

void MobMain::chiudiCampionatoHistory() {
    if (_formCampionato)
        _formCampionato->chiudiCampionatiHistory();
}

void MobMain::_onCampionatoClick() {
    if (mobSettings().isGhostUser) {
        MobUtils::trackAction("CAMPIONATO", "preme_campionati_da_hp_ghost");
        _showNewLogin();
        return;
    }
    MobUtils::trackAction("CAMPIONATO", "preme_campionati_da_hp");
    // Must come before the waiting box and the request: turning the controls off discards that box
    // and ends the callbacks of _campionatoRequest, so in the other order the reply would never
    // arrive.
    abilitaControlli(false);
    showNotice(_sprAttesaGetCamp, *_secondoLev, MobLocalization::L_RECUPERO_INFO_CAMP);
    ServerRequest::procedure("getCampCurr")
        .with("PLAYERID", pubSettings().pid)
        .send(_campionatoRequest, [this](const Reply& reply) { _onCampCurr(reply); });
}

void MobMain::_onCampCurr(const Reply& reply) {
    discard(_sprAttesaGetCamp);
    // The limit is kept only from a reply without a field 0, the same field that below means there
    // is no championship to hand over.
    if (const Value& limit = reply["NUM_GAMES_MAX"]; limit.present() && !reply[0].present())
        pubSettings().numgamesmax_camp = limit.text();

    // Readability is tested before the status counts for anything. Field 0 then opens the form
    // with a null championship, status 1 opens it with the data, and 3 opens the final ranking.
    // Any other status, such as 2, gets the message that the ranking is being computed; the
    // controls are still off then, and confirming the box turns them on.
    const int status = reply["STATUS"].integer();
    if (!reply.readable())
        _onIoError();
    else if (reply[0].present())
        _apriCampionato(nullptr);
    else if (status == kRunning)
        _apriCampionato(campionatoOf(reply));
    else if (status == kRanked)
        _apriClassificaFinale(campionatoOf(reply));
    else
        _errorLev->updateMsg(MobLocalization::L_CALCOLO_CLASS_ULTIMO_CAMP);
}

// A null campionato is allowed and is passed on to the form, new or reused.
void MobMain::_apriCampionato(std::shared_ptr<Campionato> campionato) {
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_HP;
    if (_formCampionato)
        _formCampionato->aggiornaCampionato(std::move(campionato));
    else
        _formCampionato = _secondoLev->add<FormCampionato>(*this, std::move(campionato));
    _formCampionato->setVisible(true);
}

// Unlike _apriCampionato, this needs a non-null campionato, since a ranking that exists already
// gets it dereferenced. Only a new ranking is loaded explicitly; a reused one is left to update
// itself if it has to.
void MobMain::_apriClassificaFinale(std::shared_ptr<Campionato> campionato) {
    MobUtils::trackAction("CAMPIONATO", "entra_classifica_finale");
    mobSettings().tab_selected = E_TAB::E_CAMPIONATO_LADDER;
    if (_formClassificaCampionato) {
        _formClassificaCampionato->aggiornaSeNecessario(*campionato);
    } else {
        _formClassificaCampionato = _secondoLev->add<CampionatoClassifica>(*this, std::move(campionato));
        _formClassificaCampionato->caricaClassifica(true);
    }
    _formClassificaCampionato->setVisible(true);
}

void MobMain::_relayoutCampionato() {
    if (_formCampionato)
        _formCampionato->OrientationChange();
    // The waiting box is dropped and not laid out again. Its request goes on, so the reply still
    // opens the championship.
    discard(_sprAttesaGetCamp);
    if (_formClassificaCampionato)
        _formClassificaCampionato->orientationChange();
}

} // namespace briscola
