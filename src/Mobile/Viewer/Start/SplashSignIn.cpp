/*
 * Signs the player in with an account or as a guest, and then opens or updates the home screen.
 * Both ways meet in _requestUserRecord, and setupServerInfoCallback checks the reply and stores
 * the identity. Two flags carry the state between the steps: isGhostUser tells which way was
 * taken, and isNewLogin whether a home screen is already there. Failures go to hendleGenericError,
 * which also turns a guest who tried an account back into a guest.
 */
#include "Mobile/Viewer/Start/Splash.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/Login/MobLogin.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/MobUtilsSSO.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Mobile/Viewer/LightBox.h"
#include "Mobile/Viewer/Start/SignInChoice.h"
#include "Platform/Controls/gifloading.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "Utils/Utils.h"

#include <algorithm>

namespace briscola {

void Splash::drawLogin(Callback action) {
    showLoading(false);
    mycallBackClick = std::move(action);
    // The earlier choice may be locked by a tap. A new one starts open, so the player can choose
    // again.
    discard(_choice);
    _choice = sprLogin->add<SignInChoice>(getFontSize());
    _choice->accountChosen.connect(*this, [this] { onBtnLoginClick(); });
    _choice->guestChosen.connect(*this, [this] { onBtnLoginClickGhost(); });
    // Adding the dialog at this moment puts it above the choice.
    _choice->infoAsked.connect(*this, [this] { mainStage.addChild(lightBoxMoreInfoLogin)->show(); });
    _posiziona();
}

void Splash::newLogin() {
    Splash& splash = mySingleton();
    mobSettings().isGhostUser = false;
    splash.isNewLogin = true;
    // Kept before the sign-in starts, because setupServerInfo overwrites pid and _backToGuest
    // needs the old one.
    splash._guestId = pubSettings().pid;
    MobLogin::newLogin(splash.guarded(std::bind_front(&Splash::setupServerInfo, &splash)));
}

int Splash::getFontSize() {
    const MobSettings& app = mobSettings();
    const double shorter = std::min(app.stageW, app.stageH);
    // The first test looks at the width alone, the others at the shorter side. So 320 by 480 gives
    // 15, but the same screen turned to 480 by 320 gives 16, and 1280 by 800 gives 22.
    return app.stageW <= 320 ? 15 : shorter <= 480 ? 16 : shorter <= 600 ? 18 : shorter <= 800 ? 22 : 28;
}

// Takes the email and the pid from the settings, so a caller must have stored the right ones
// before.
ServerRequest Splash::_checkuser(const std::string& name, const std::string& accessToken) {
    return ServerRequest::phone("checkuser")
        .with("email", mobSettings().userEmail)
        .with("name", name)
        .with("fbid", pubSettings().pid)
        .with("access_token", accessToken.empty() ? Value() : accessToken);
}

void Splash::_login() {
    if (pubSettings().debugmode) {
        const SignInRecord record = MobLogin::developmentRecord();
        // What a profile would have told: the home screen shows this picture.
        Utils::myPic() = record.user.pic;
        setupServerInfo(record);
        return;
    }
    MobUtilsSSO::setStartScreen({
        .drawLogin = guarded(std::bind_front(&Splash::drawLogin, this)),
        .setStatus = guarded([this](const std::string& html) { txtStatus->setHtmlText(html); }),
    });
    MobLogin::login(guarded(std::bind_front(&Splash::setupServerInfo, this)));
}

void Splash::onBtnLoginClick() {
    showLoading(true);
    // A copy, since the action may draw the choice again.
    const Callback action = mycallBackClick;
    action();
}

void Splash::onBtnLoginClickGhost() {
    // Set before the request leaves, because the callback reads it to decide whether the reply
    // must bring an fbid.
    mobSettings().isGhostUser = true;
    showLoading(true);
    MobUtils::trackAction("login", "ghost");
    _requestUserRecord(ServerRequest::phone("getUserGhost"), "");
}

void Splash::setupServerInfo(const std::optional<SignInRecord>& record, const std::string& message) {
    // Without a record the sign-in has failed, and the settings are left untouched here.
    if (!record) {
        hendleGenericError(message);
        return;
    }
    _setStatus(MobLocalization::L_RET_INFO_USER_SERVER);
    // pid and userEmail come before the request is built, since _checkuser reads both.
    pubSettings().pid = record->uid;
    mobSettings().userEmail = record->user.email;
    mobSettings().isGhostUser = false;
    _requestUserRecord(
        _checkuser(record->user.name, record->accessToken).with("pic", record->user.pic).with("url", record->user.link),
        record->accessToken);
}

void Splash::_requestUserRecord(const ServerRequest& request, const std::string& accessToken) {
    // The server takes the device for whoever signed in last, so the other way in closes before this request leaves.
    MobLogin::settle();
    if (_choice)
        _choice->lock();
    // The token travels with the request and is stored only when the reply is accepted, so a
    // failed attempt leaves _accessToken as it was.
    request.send(*this, [this, accessToken](const Reply& reply) { setupServerInfoCallback(reply, accessToken); });
}

void Splash::setupServerInfoCallback(const Reply& reply, const std::string& accessToken) {
    MobSettings& app = mobSettings();
    // A guest's fbid becomes the pid below, so a guest record without one counts as a failure.
    if (!MobSettings::isUsableRecord(reply.variables) || (app.isGhostUser && reply["fbid"].text().empty())) {
        handleLoginError();
        return;
    }
    _setStatus(MobLocalization::L_RET_INFO_USER_SERVER_DONE);
    disposeLogin();

    if (app.isGhostUser) {
        pubSettings().pid = reply["fbid"].text();
        app.userEmail.clear();
        Utils::myPic().clear();
    }
    _accessToken = accessToken;
    MobLogin::settle();
    // Filled before the home screen is built or told of the new login.
    MobSettings::setupPubSettings(reply.variables);

    // A guest who changes to an account keeps the home screen. Building another would also start
    // the refresh timer again.
    if (isNewLogin)
        _mainMob->updateLogin(true);
    else
        _openHome();
}

void Splash::disposeLogin() {
    discard(_choice);
    lightBox->hide();
    // Left turning beneath the home screen, the spinner would keep an idle app repainting.
    showLoading(false);
    // The fields still hold these parts, so a later rotation can lay them out off the stage. The
    // banner is not among them and stays on the stage.
    for (const Ptr<DisplayObject>& part :
         std::initializer_list<Ptr<DisplayObject>>{sprLogin, txtStatus, lightBox, splashBG, lightBoxMoreInfoLogin})
        part->removeFromParent();
}

void Splash::_openHome() {
    _mainMob = make<MobMain>(mainStage, _adMan);
    // The sign-in has just brought a fresh record, so the 24 hours count from here.
    lastServerInfoCheck = now();
    _timerRefreshServerInfo.start(timerRefreshServerInfoFreq, [this] { refreshServerInfo(); });
    // Hidden under the home screen, an open question would let the next Back quit without a word.
    if (_dialogConfermaUscita)
        mainStage.addChild(_dialogConfermaUscita);
}

// Undoes what newLogin and setupServerInfo changed in the settings. The access token needs no
// undoing, since a failed attempt never stored one.
void Splash::_backToGuest(const std::string& message) {
    mobSettings().isGhostUser = true;
    mobSettings().userEmail.clear();
    pubSettings().pid = _guestId;
    Utils::myPic().clear();
    _mainMob->updateLogin(false, message);
}

} // namespace briscola
