#include "Controller/gioco.h"
#include "Media/soundman.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/LightBox.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Mobile/Viewer/Table/Overlays/FormWaitUsers.h"
#include "Mobile/Viewer/Table/Overlays/sprCarteCompagnoMob.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"
#include "Utils/PubSettings.h"
#include "Viewer/sprpartitaterminata2v2_v2.h"
#include "Viewer/sprpartitaterminata_v2.h"
#include "common/Text.h"

namespace briscola {

namespace {

/// How long the answer to a free leave is awaited before the waiting box offers its button again.
constexpr Millis kLeavePatience{5000};

} // namespace

void BriscolaMob::onexitgame() {
    if (_destroyed())
        return;
    if (_ended) {
        uscitapulita();
        return;
    }
    _enableExitButton(false);
    if (primacartatirata)
        _askToAbandon(localization::L_DesideriAbb);
    else
        _leaveFreely();
}

void BriscolaMob::_leaveFreely() {
    discard(sprConf);
    if (_isCampionato)
        sgioco->lasciatavoloCamp();
    else
        sgioco->lasciatavolo();
    // A request that fails raises nothing, and the box that has just hidden itself holds the only button there is.
    _leaveTimer.startOnce(kLeavePatience, [this] { _mettiAttendiUser(); });
}

void BriscolaMob::_askToAbandon(const std::string& question) {
    _leaveTimer.stop();
    if (sprConf || _ended)
        return;
    sprConf = _terzoLev->add<LightBox>(true, true, nullptr, "", question);
    sprConf->confirmed.connect(*this, [this] { _confermaAbbandono(); });
    sprConf->cancelled.connect(*this, [this] { _cancelAbbandono(); });
    sprConf->show();
}

void BriscolaMob::_confermaAbbandono() {
    if (!primacartatirata) {
        _leaveFreely();
        return;
    }
    _getMieiPunti(false);
    if (_isCampionato) {
        sgioco->abbandonaCamp();
    } else {
        sgioco->abbandona();
        if (mobSettings().isGhostUser)
            UserAbbMan::updateGhostAbb();
    }
    uscitapulita();
}

void BriscolaMob::_cancelAbbandono() {
    discard(sprConf);
    _enableExitButton(!_isAttendiUserOpen);
    _mettiAttendiUser();
}

void BriscolaMob::_endPlay() {
    _ended = true;
    _stopAllTimer();
    sgioco->giveUpMove();
    setupEvents(false);
    _chiudiAttendiUser();
    discard(sprvitttav);
    discard(_carteCompagno);
    // A game that is over can no longer be abandoned.
    discard(sprConf);
}

void BriscolaMob::_endGame(bool forfeit) {
    _endPlay();
    _mostraSprPartitaTerminata(forfeit);
    if (forfeit ? sgioco->vitttavOK : sgioco->sonovincitore()) {
        _getMieiPunti(true);
        _sounds->playvittoria();
    } else if (!forfeit) {
        _getMieiPunti(false);
    }
}

void BriscolaMob::_mostraSprPartitaTerminata(bool forfeit) {
    _vittTavRiposiziona = forfeit;
    discard(sprterminata);
    const GameResult result{{sgioco->getmiopunteggio(), punteggimatchesteammio},
                            {sgioco->getavvpunteggio(), punteggimatchesteamavv},
                            forfeit,
                            sgioco->vitttavOK};
    // A controller that has only just been made for the next hand knows no players yet; the badges still do.
    const auto name = [this](int seat) {
        const auto player = sgioco->playerAfterMe(seat);
        return player ? player->nome : _badges[seat]->nome;
    };
    if (_pairs())
        sprterminata = _terzoLev->add<sprpartitaterminata2v2_v2>(result, name(0), name(1), name(2), name(3));
    else
        sprterminata = _terzoLev->add<sprpartitaterminata_v2>(result, name(0), name(1), _isCampionato);
    sprterminata->exitb->onTap(*this, [this] { uscitapulita(); });
}

void BriscolaMob::_showStopBox(const std::string& message) {
    _endPlay();
    _sprInattivita = _terzoLev->add<LightBox>(true, false, nullptr, localization::L_Torna, message);
    _sprInattivita->confirmed.connect(*this, [this] { uscitapulita(); });
    _sprInattivita->show();
}

bool BriscolaMob::_gloveAtStake() const {
    return sgioco->valorepartita == kGloveStake || mobSettings().guantoGiocato;
}

void BriscolaMob::_getMieiPunti(bool won) const {
    if (_isCampionato)
        return;
    const double stake = stakeOf(_gloveAtStake());
    std::string& points = pubSettings().mieiPunti;
    points = toText(toInt(toReal(points)) + (won ? stake : -stake));
}

void BriscolaMob::uscitapulita() {
    _endPlay();
    // The owner destroys this table as soon as it hears the event, so nothing may follow it.
    dispatchEvent(_event(_isCampionato ? Tabevents::EXIT_GAME_CAMPIONATO : Tabevents::EXIT_GAME_MOB));
}

} // namespace briscola
