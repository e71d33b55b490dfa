/*
 * Reacts to the Back key, to the app leaving and returning, and to the timer that renews the user
 * record. _initGestioneUscita connects the application's signals. What Back does depends on
 * mobSettings().tab_selected: it runs the open screen's own action, asks whether to quit, or
 * quits.
 */
#include "Mobile/Viewer/Start/Splash.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/Home/BackAction.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Mobile/Viewer/LightBox.h"
#include "Platform/Application.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"

namespace briscola {

void Splash::_initGestioneUscita() {
    Application& app = application();
    app.keyDown.connect(*this, [this](KeyEvent& event) { CheckKeypress(event); });
    app.keyUp.connect(*this, handleHardwareKeysUp);
    app.deactivated.connect(*this, [this] { handleDeactivate(); });
    app.activated.connect(*this, [this] { handleActivate(); });
}

void Splash::CheckKeypress(KeyEvent& event) {
    // Set for every key that arrives here, so that Back is left to _manageBackButton alone.
    event.defaultPrevented = true;
    if (event.keyCode == KeyEvent::kBack)
        _manageBackButton();
    else if (event.keyCode == KeyEvent::kMenu || event.keyCode == KeyEvent::kSearch)
        MobUtils::trackAction("key", event.keyCode == KeyEvent::kMenu ? "menu" : "search");
}

void Splash::handleHardwareKeysUp(KeyEvent& event) {
    if (event.keyCode == KeyEvent::kBack)
        event.defaultPrevented = true;
}

void Splash::_manageBackButton() {
    // A reference, so that the assignment below changes the setting itself.
    E_TAB& screen = mobSettings().tab_selected;
    if (screen == E_TAB::E_MAIN_EXIT) {
        _confermaAbbandono();
    } else if (const BackAction action = backActionOn(screen)) {
        if (_mainMob)
            action(*_mainMob);
    } else {
        // From E_MAIN the first Back marks the tab and asks, and a second one meets the first
        // branch and quits. Another screen without a back action keeps its tab, so each Back there
        // asks again.
        if (screen == E_TAB::E_MAIN)
            screen = E_TAB::E_MAIN_EXIT;
        _confermaUscitaApp();
    }
}

void Splash::_confermaUscitaApp() {
    // Drops an earlier question first, so that repeated Back presses do not pile up dialogs.
    _removeSprConfermaBackButton();
    _dialogConfermaUscita = mainStage.add<LightBox>(true, true, nullptr, "", MobLocalization::L_DesideriAbbApp);
    _dialogConfermaUscita->confirmed.connect(*this, _confermaAbbandono);
    _dialogConfermaUscita->cancelled.connect(*this, [this] { _cancelAbbandono(); });
    _dialogConfermaUscita->show();
}

void Splash::_confermaAbbandono() {
    UserAbbMan::_applicationExitHandler();
    application().exit();
}

void Splash::_cancelAbbandono() {
    // A late reply may have opened a screen beneath the question, and Back must keep acting on that one.
    if (E_TAB& screen = mobSettings().tab_selected; !backActionOn(screen))
        screen = E_TAB::E_MAIN;
    _removeSprConfermaBackButton();
}

void Splash::_removeSprConfermaBackButton() {
    discard(_dialogConfermaUscita);
}

void Splash::handleDeactivate() {
    mobSettings().appInBack = true;
    d_deact = now();
}

void Splash::handleActivate() {
    MobSettings& app = mobSettings();
    app.appInBack = false;
    // An activation without a deactivation before it has no absence to count.
    if (!d_deact)
        return;
    // An absence counts once, however often the app is activated after it.
    app.countInactivityTime += (now() - *d_deact).count();
    d_deact.reset();
    // Absences add up: 40000 and then 25000 make 65000 and pass the limit of 60000, though neither
    // does alone. This method does not set the sum back.
    if (app.countInactivityTime > C_TIME_INACTIVUTY_MAX && app.platform == E_Platform::E_IOS && app.gameRunning &&
        _mainMob)
        _mainMob->tempoInattivitaSuperato();
}

void Splash::refreshServerInfo() {
    if (now() - lastServerInfoCheck <= serverInfoCheckFreq)
        return;
    // Noted before the reply comes, so a failed request is not repeated until more than 24 hours
    // have passed again.
    lastServerInfoCheck = now();
    _checkuser(pubSettings().userIdName, _accessToken).send(*this, [this](const Reply& reply) {
        refreshServerInfoCallback(reply);
    });
}

// The timer behind this starts in _openHome once the home screen is made, so _mainMob is set. A
// failure is only tracked, and the player sees no message.
void Splash::refreshServerInfoCallback(const Reply& reply) {
    if (MobSettings::refreshUserInfo(reply.variables))
        _mainMob->refreshInfo();
    else
        MobUtils::trackError("refreshServerInfo", reply.ioError() ? reply.error : "no usable user record");
}

} // namespace briscola
