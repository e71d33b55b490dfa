/*
 * Brings the app from launch to the sign-in. The constructor connects the application's events and
 * hands cbFirstOr to OrientationMan; cbFirstOr builds the start screen and sends a ping. The reply
 * leads either to _login or to the retry dialog, whose button sends the ping again. Layout reads
 * the stage size from mobSettings, which each rotation updates first.
 */
#include "Mobile/Viewer/Start/Splash.h"

#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Mobile/MobUtils/OrientationMan.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Mobile/Viewer/LightBox.h"
#include "Mobile/Viewer/Start/SignInChoice.h"
#include "Platform/Application.h"
#include "Platform/Controls/gifloading.h"
#include "Platform/Runtime.h"
#include "Utils/PubSettings.h"
#include "Utils/ServerRequest.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kBannerTop = 10;
constexpr double kStatusHeight = 100;
constexpr double kStatusMargin = 5;

struct Instance {
    Splash* splash = nullptr;
};

} // namespace

Splash::Splash(Sprite& stage) : mainStage(stage) {
    perRun<Instance>().splash = this;
    pubSettings().parentStage = &stage;
    MobUtils::initTracker();
    application().invoked.connect(*this, onInvoke);
    const OrientationMan relay([this] { cbFirstOr(); });
    OrientationMan::registerOrientationChange(
        guarded([this](int width, int height) { OrientationChange(width, height); }));
}

// Needs a Splash built earlier in this run, since the pointer starts as null.
Splash& Splash::mySingleton() {
    return *perRun<Instance>().splash;
}

void Splash::showLoading(bool show) {
    mygifLoading->setVisible(show);
}

// Relies on the parts that cbFirstOr makes. The new size is stored before anything is placed,
// because _posiziona and the dialogs read it from the settings.
void Splash::OrientationChange(int width, int height) {
    mobSettings().stageW = width;
    mobSettings().stageH = height;
    AdMan::orientation_change();
    _posiziona();

    if (_dialogConfermaUscita)
        _dialogConfermaUscita->riposiziona();
    lightBoxMoreInfoLogin->riposiziona();
    // The layout replaces the button, so its state is carried over. Otherwise a rotation during a
    // check would let a second retry start.
    const bool mayRetry = lightBox->btnConferma->enabled();
    lightBox->riposiziona();
    lightBox->btnConferma->setEnabled(mayRetry);

    if (_mainMob)
        _mainMob->OrientationChange();
}

void Splash::onInvoke(const std::vector<std::string>& arguments) {
    // Set afresh on each invocation, so one without the argument turns the mode off again.
    pubSettings().debugmode = !arguments.empty() && arguments.front() == "quorvali_debug=1";
}

// Parts added later lie above earlier ones, so the background comes first. The first _setStatus
// stands after the last part is made, because it lays out the banner, the spinner and the status
// line together.
void Splash::cbFirstOr() {
    splashBG = mainStage.addChild(Img_Man::get_splash_bg(true));
    _mettiBanner();
    sprLogin = mainStage.add<Sprite>();
    _mettiDialoghi();
    mygifLoading = mainStage.add<gifloading>();

    E_Platform::setPlatform();
    _adMan = make<AdMan>();
    showLoading(true);
    _initGestioneUscita();

    txtStatus = mainStage.add<Quorvali_TextField>(mobSettings().stageW, kStatusHeight, Utils::getFontSizeBig());
    txtStatus->setMouseEnabled(false);
    _setStatus(MobLocalization::L_CHECK_NET);
    checkNetwork();
}

void Splash::_mettiBanner() {
    _imgBanner = mainStage.addChild(Img_Man::fit(Img_Man::get_game_banner(true), mobSettings().stageH / 4));
}

void Splash::_mettiDialoghi() {
    lightBox = mainStage.add<LightBox>(true, false, nullptr, MobLocalization::L_RIPROVA);
    lightBox->confirmed.connect(*this, [this] { _onRetryNetErr(); });

    // Made without a parent. It goes onto the stage when the player asks for the information, and
    // its button takes it off again.
    lightBoxMoreInfoLogin =
        make<LightBox>(true, false, nullptr, "Ok", MobLocalization::L_GIOCO_INFO_GIOCATORE, LightBox::Size::Big);
    lightBoxMoreInfoLogin->confirmed.connect(*this, [this] {
        lightBoxMoreInfoLogin->removeFromParent();
        lightBoxMoreInfoLogin->hide();
    });
}

void Splash::_posiziona() {
    const double width = mobSettings().stageW;
    const double height = mobSettings().stageH;
    _imgBanner->moveTo((width - _imgBanner->width()) / 2, kBannerTop);
    mygifLoading->moveTo((width - mygifLoading->width()) / 2, (height - mygifLoading->height()) / 2);
    txtStatus->setWidth(width);
    // Placed by the height of the text, not of the field: on a stage 800 high, a text of 40 starts
    // at 755.
    txtStatus->moveTo(0, height - txtStatus->textHeight() - kStatusMargin);
    if (_choice)
        _choice->_posizionaBottoniLogin(_imgBanner->bounds().bottom());
    // On a low stage the guest button needs the status line's place.
    txtStatus->setVisible(!_choice || _choice->bottom() <= txtStatus->y());
}

void Splash::_setStatus(const std::string& html) {
    txtStatus->setHtmlText(html);
    // Another text may have another height, and the line is placed from the bottom.
    _posiziona();
}

void Splash::checkNetwork() {
    ServerRequest::phone("ping").send(*this, [this](const Reply& reply) { checkNetworkCallback(reply); });
}

void Splash::checkNetworkCallback(const Reply& reply) {
    if (reply.readable()) {
        _setStatus(MobLocalization::L_USER_LOGIN);
        const UserAbbMan guestLimits;
    }
    // Only "0" lets the start go on. With any other value even a readable reply ends in the retry
    // dialog.
    if (reply[1] != "0") {
        handleLoginError();
        return;
    }
    lightBox->hide();
    _login();
}

void Splash::_onRetryNetErr() {
    if (!lightBox->btnConferma->enabled())
        return;
    // While the check runs, further taps stop at the test above. hendleGenericError enables the
    // button again if the check fails.
    lightBox->btnConferma->setEnabled(false);
    showLoading(true);
    checkNetwork();
}

void Splash::hendleGenericError(const std::string& message) {
    lightBox->btnConferma->setEnabled(true);
    showLoading(false);
    lightBox->updateMsg(message);
    // A guest who tries an account already has the home screen, and disposeLogin has taken this
    // dialog off the stage. So the message goes to the home screen instead.
    if (isNewLogin)
        _backToGuest(message);
    else
        MobUtils::trackError("login", message);
}

void Splash::handleLoginError() {
    hendleGenericError(MobLocalization::L_NETWORK_MISSING);
}

} // namespace briscola
