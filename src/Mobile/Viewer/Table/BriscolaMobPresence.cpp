/*
 * Follows who is still at the table. _keepAlive sends a sign of life every 30 seconds, and
 * _keepAliveComplete goes through the seats, marks the badges and settles or offers a forfeit. A
 * change of players brings up a short notice, while a lost connection or too long an inactivity
 * brings up a stop box. Most of these paths test _ended, so that nothing late disturbs a finished
 * game.
 */
#include "Controller/gioco.h"
#include "Locale/localization.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr Millis periodKAResync{30000};
constexpr Millis kNoticeShown{2500};
/// Room for two lines; on a narrow stage the box reaches down the stage, so that more lines keep their size.
constexpr Rect kNoticePlace{130, 300, 550, 40};
constexpr double kNoticeMargin = 3;
constexpr TextFormat kNoticeFormat{kInformalFont, 13, kWhite};

} // namespace

void BriscolaMob::_keepAlive() {
    // A second call leaves the running timer alone and just sends one more sign at once. The timer
    // reads sgioco at each tick, so it goes on with the new object after a new hand.
    if (!timerKeepAlive.running())
        timerKeepAlive.start(periodKAResync, [this] { sgioco->keepAlive(); });
    sgioco->keepAlive();
}

void BriscolaMob::_keepAliveComplete() {
    // Seats count from 1 and giocatori from 0. _ended is tested again before each seat, so the
    // loop stops if the game ends on the way.
    for (Seat seat = 1; seat <= _seats && !_ended; ++seat) {
        const auto& player = sgioco->giocatori[seat - 1];
        const int relative = _relative(seat);
        const bool left = player->abbandonoimmediato;
        _badges[relative]->setAbbandonato(player->abbandonato, left);

        // An opponent who has left for good gives the win at once, while one who is only absent
        // leads to an offer. A partner who has left for good means defeat; a partner who is only
        // absent just gets the mark on the badge.
        if (isOpponent(relative) && left)
            sgioco->vittoriaatavolino();
        else if (isOpponent(relative))
            _watchOpponent(relative, player->abbandonato);
        else if (relative == kPartner && left)
            sgioco->sconfittaatavolino();
    }
}

// Two opponents share one box, and avv1abb and avv3abb record for whom it is up. Say 1 goes
// missing: its mark is set and the box opens. If 3 goes missing too, nothing changes. When 1 comes
// back, its mark and the box go, and the next check of 3 finds no box and opens one for 3.
void BriscolaMob::_watchOpponent(int relative, bool gone) {
    // A reference, so that the assignments below change the member itself.
    bool& mark = relative == 1 ? avv1abb : avv3abb;
    const bool boxIsForTheOther = relative == 1 ? avv3abb : avv1abb;
    if (!gone) {
        mark = false;
        if (!boxIsForTheOther)
            discard(sprvitttav);
    } else if (!sprvitttav && !boxIsForTheOther) {
        mark = true;
        sprvitttav = _secondoLev->add<sprVittoriaTavolinoMob>(guarded([this] { _vittoriaatavolino(); }));
        _posizionaVittoriaTavolino();
    }
}

void BriscolaMob::_vittoriaatavolino() {
    // Disabled before the request, so that a second tap does not send it again.
    sprvitttav->buttonvinci->setEnabled(false);
    sgioco->vittoriaatavolino();
}

void BriscolaMob::_vtCompleteEvent() {
    if (!_ended)
        _endGame(true);
}

void BriscolaMob::_resyncUsersEvent() {
    if (_ended)
        return;
    _refreshBadges();

    // A later change replaces the notice and shows it for the full time again.
    labelutentecambiato->setText(sgioco->partitacompleta ? localization::L_EntratoNuovoGioc
                                                         : localization::L_UnGiocAbb);
    // Shown before it is placed, because _posizionaUtenteCambiato lifts only a visible notice to
    // the top.
    labelutentecambiato->setVisible(true);
    _posizionaUtenteCambiato();
    _noticeTimer.startOnce(kNoticeShown, [this] { labelutentecambiato->setVisible(false); });
}

void BriscolaMob::_mettiUtenteCambiato() {
    labelutentecambiato = _terzoLev->add<TextField>(kNoticePlace.width, kNoticePlace.height, kNoticeFormat);
    labelutentecambiato->setMouseEnabled(false);
    labelutentecambiato->setVisible(false);
    _posizionaUtenteCambiato();
}

void BriscolaMob::_posizionaUtenteCambiato() {
    const MobSettings& stage = mobSettings();
    // On a stage 480 wide this gives 480 - 130 - 3 = 347, and from 683 on the full 550. The height
    // is what is left below y 300, but at least 40: a stage 320 high gives 40, one 800 high gives
    // 500.
    const double width = std::min(kNoticePlace.width, stage.stageW - kNoticePlace.x - kNoticeMargin);
    labelutentecambiato->setSize(width, std::max(kNoticePlace.height, stage.stageH - kNoticePlace.y));
    labelutentecambiato->moveTo(kNoticePlace.x, kNoticePlace.y);
    // Over everything: it comes while the table waits, and the waiting box covers its place on most stages.
    if (labelutentecambiato->visible() && !_ended)
        _terzoLev->addChild(labelutentecambiato);
}

void BriscolaMob::_netIoError() {
    if (!_ended)
        _showStopBox(MobLocalization::L_NETWORK_MISSING);
}

void BriscolaMob::tempoInattivitaSuperato() {
    // A box that is already up is not opened a second time.
    if (!_destroyed() && !_sprInattivita)
        _showStopBox(MobLocalization::L_SUPERATA_INATTIVITA);
}

} // namespace briscola
