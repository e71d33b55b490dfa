/*
 * Builds the home screen on the stage and runs what belongs to no single button: sign-in, consent,
 * ads, the count of players online and the return from a game or the ladder. Work starts in the
 * constructor and then goes on in callbacks from dialogs, timers and server replies. They meet in
 * abilitaControlli, which shows or hides the home controls: a path that covers the screen turns
 * them off, and each way back has to turn them on.
 */
#include "Mobile/Viewer/Home/MobMain.h"

#include "Events/Tabevents.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/OrientationMan.h"
#include "Mobile/MobUtils/Store/StoreManager.h"
#include "Mobile/Viewer/Home/PlayerBar.h"
#include "Mobile/Viewer/Home/mainsitoMob.h"
#include "Mobile/Viewer/Start/Splash.h"
#include "Platform/Runtime.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr Millis kOnlinePollPeriod{60000};
constexpr Millis kAdSetupDelay{300};

} // namespace

MobMain::MobMain(Sprite& stage, Ptr<AdMan> adMan)
    : _stage(stage), _adMan(std::move(adMan)), _primoLev(stage.add<Sprite>()), _secondoLev(stage.add<Sprite>()),
      _pictureSides(PictureSides::forStage(mobSettings().stageW, mobSettings().stageH)) {
    _mettiDialoghi();
    mymainsitoMob = make<mainsitoMob>(stage);
    mymainsitoMob->addEventListener(Tabevents::EXIT_GAME_MOB, *this, [this] { _onExitGame(); });
    mymainsitoMob->addEventListener(Tabevents::EXIT_LADDER_MOB, *this, [this] { ExitLadder(); });
    // Has to run before the first abilitaControlli, which uses the buttons, the backdrop, the
    // player bar and the create-game layer that are made here.
    _mettiSchermata();
    _showGdpr();
    OrientationChange();

    _timerGiocatoriOnline.start(kOnlinePollPeriod, [this] { _getGiocatoriOnline(); });
    // Asks at once as well, so that the count does not wait for the first tick a minute later.
    _getGiocatoriOnline();
    abilitaControlli(true);

    // Last, so that its prompts lie above everything else.
    storeMan = make<StoreManager>();
    storeMan->checkOpenUpgradePage();
    after(kAdSetupDelay, [this] { _setupAds(); });
    MobUtils::trackAction("login", "completed_splash");
}

void MobMain::refreshInfo() {
    _adMan->refreshInfo();
}

void MobMain::updateLogin(bool success, const std::string& msg) {
    abilitaControlli(true);
    if (success) {
        _playerBar->refreshPoints();
        _playerBar->loadPicture(pubSettings().userIdPic);
    } else {
        showErrorCreationGame(msg);
    }
}

// Turning the controls on replaces the create-game form even when they were on already. The player
// bar chooses between its pictures again after it has been shown or hidden as a whole.
void MobMain::abilitaControlli(bool abilita) {
    for (const HomeButton& home : _buttons) {
        home.button->setEnabled(abilita);
        home.button->setVisible(abilita);
    }
    _backdrop->setVisible(abilita);
    _playerBar->setVisible(abilita);
    _playerBar->refreshVisibility();
    if (abilita) {
        _rebuildFormCreateGame();
    } else {
        // Ends the callbacks of a championship request still under way, so a reply that comes late
        // cannot open a screen over the one the player has gone to.
        _campionatoRequest.endCallbacks();
        discard(_sprAttesaGetCamp);
    }
}

void MobMain::checkIntersitialAvail(std::function<void(bool)> callback) {
    _adMan->checkIntersitialAvail(std::move(callback));
}

void MobMain::ExitLadder() {
    _backHome();
}

void MobMain::_mettiDialoghi() {
    _mettiGloveBox();
    _errorLev =
        _stage.add<LightBox>(true, false, nullptr, MobLocalization::L_RIPROVA, MobLocalization::L_NETWORK_MISSING);
    _errorLev->confirmed.connect(*this, [this] {
        _errorLev->hide();
        abilitaControlli(true);
    });
}

void MobMain::_setupAds() {
    // The banner's height is taken off the buttons' height in HomeLayout, so the screen is laid
    // out anew when the ad manager calls back.
    _adMan->setCBAdAv(guarded([this] { OrientationChange(); }));
    _adMan->refreshInfo();
    // Until this runs the optional is empty, which is why _watchVideo tests it first.
    _vdMan.emplace(guarded([this](bool ready) { onVideoReady(ready); }), guarded([this](bool) { onVideoReward(); }));
}

void MobMain::_onClassificaClick() {
    if (mobSettings().isGhostUser) {
        _showNewLogin();
        return;
    }
    MobUtils::trackAction("ShowLadder", "");
    abilitaControlli(false);
    mymainsitoMob->renderobject(localization::L_Classifica, std::nullopt, true);
}

// The guard is needed because the picture reports taps from signed-in players too. Confirming
// leaves the controls off, and updateLogin turns them on when the sign-in has ended; cancelling
// turns them on here.
void MobMain::_showNewLogin() {
    if (!mobSettings().isGhostUser)
        return;
    discard(lbNewLogin);
    lbNewLogin = _secondoLev->add<LightBox>(true, true, nullptr, "", MobLocalization::L_LOGIN_GHOST_INFO);
    lbNewLogin->confirmed.connect(*this, [this] {
        lbNewLogin->hide();
        Splash::newLogin();
    });
    lbNewLogin->cancelled.connect(*this, [this] {
        lbNewLogin->hide();
        abilitaControlli(true);
    });
    lbNewLogin->show();
    abilitaControlli(false);
}

// Called at the start and again by each relayout. The box is built once and comes up as long as
// the flag is set.
void MobMain::_showGdpr() {
    if (!mobSettings().gdpr_counter)
        return;
    if (!_sprGdpr) {
        _sprGdpr = _secondoLev->add<LightBox>(true, false, nullptr, "Vai al Gioco", MobLocalization::L_MSG_GDPR,
                                              LightBox::Size::Big);
        _sprGdpr->confirmed.connect(*this, [this] { _acceptGdpr(); });
    }
    _sprGdpr->show();
}

void MobMain::_acceptGdpr() {
    ServerRequest::procedure("firstLogin")
        .with("FINAL", pubSettings().pid)
        .with("gamename", pubSettings().sessionid)
        .send(*this, [this](const Reply& reply) {
            if (reply.ioError())
                _showNetworkError();
        });
    // Neither the flag nor the box waits for the reply; a failed request only raises the network
    // error.
    mobSettings().gdpr_counter = false;
    _sprGdpr->hide();
}

void MobMain::_getGiocatoriOnline() {
    ServerRequest::query("getOnlinPl").send(*this, [this](const Reply& reply) {
        if (reply.ioError()) {
            _onIoError();
        } else if (reply.readable()) {
            const double counted = reply["numpl"].integer();
            // The number kept is the server's count plus a fifth plus a rounded random fraction:
            // 50 becomes 50 + 10 + 0 or 1, so 60 or 61.
            mobSettings().numGiocatoriOnline = toText(toInt(counted + counted / 5 + std::round(randomUnit())));
        }
    });
}

// The screen number and the orientation are reset at once, but the controls come back only in the
// callback, so that they stay off while an interstitial is up.
void MobMain::_onExitGame() {
    MobSettings& app = mobSettings();
    app.gameRunning = false;
    app.countInactivityTime = 0;
    app.tab_selected = E_TAB::E_MAIN;
    OrientationMan::setLandascapeAllowed(false);
    _playerBar->refreshPoints();
    checkIntersitialAvail(guarded([this](bool) { abilitaControlli(true); }));
}

void MobMain::_backHome() {
    mobSettings().tab_selected = E_TAB::E_MAIN;
    abilitaControlli(true);
}

void MobMain::_showNetworkError() {
    _errorLev->updateMsg(MobLocalization::L_NETWORK_MISSING);
}

void MobMain::_onIoError() {
    discard(_sprAttesaGetCamp);
    _showNetworkError();
    abilitaControlli(true);
}

} // namespace briscola
