#pragma once

#include "Mobile/MobUtils/Login/SignInRecord.h"
#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Platform/Clock.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

class AdMan;
class Bitmap;
class LightBox;
class MobMain;
class ServerRequest;
class SignInChoice;
class gifloading;
struct KeyEvent;
struct Reply;

/// The start screen and, for the whole run, the keeper of the app's life: it checks the network, signs the player in,
/// builds the home screen, and serves the Back key, activation, rotation and the daily refresh. It puts its parts
/// straight onto the stage.
class Splash : public Object {
public:
    explicit Splash(Sprite& stage);

    /// The one instance of this run.
    static Splash& mySingleton();

    /// The status line.
    Ptr<Quorvali_TextField> txtStatus;

    void showLoading(bool show);
    /// Draws the sign-in choice in place of an earlier one. Its account button runs `action`.
    void drawLogin(Callback action);
    /// Signs a guest in with an account. The home screen hears the outcome through `updateLogin`.
    static void newLogin();
    void OrientationChange(int width, int height);

    /// None before the first sign-in.
    MobMain* mainMob() const { return _mainMob.get(); }

private:
    static constexpr Millis serverInfoCheckFreq = std::chrono::hours(24);
    static constexpr Millis timerRefreshServerInfoFreq = std::chrono::hours(1);
    static constexpr double C_TIME_INACTIVUTY_MAX = 60000;

    // The screen and the network check: Splash.cpp.
    static void onInvoke(const std::vector<std::string>& arguments);
    void cbFirstOr();
    void _mettiBanner();
    void _mettiDialoghi();
    void _posiziona();
    void _setStatus(const std::string& html);
    void checkNetwork();
    void checkNetworkCallback(const Reply& reply);
    void _onRetryNetErr();
    void hendleGenericError(const std::string& message);
    void handleLoginError();

    // Signing in: SplashSignIn.cpp.
    static int getFontSize();
    static ServerRequest _checkuser(const std::string& name, const std::string& accessToken);
    void _login();
    void onBtnLoginClick();
    void onBtnLoginClickGhost();
    void setupServerInfo(const std::optional<SignInRecord>& record, const std::string& message = "");
    void _requestUserRecord(const ServerRequest& request, const std::string& accessToken);
    void setupServerInfoCallback(const Reply& reply, const std::string& accessToken);
    void disposeLogin();
    void _openHome();
    void _backToGuest(const std::string& message);

    // Keys, activation and the daily refresh: SplashLifecycle.cpp.
    void _initGestioneUscita();
    void CheckKeypress(KeyEvent& event);
    static void handleHardwareKeysUp(KeyEvent& event);
    void _manageBackButton();
    void _confermaUscitaApp();
    static void _confermaAbbandono();
    void _cancelAbbandono();
    void _removeSprConfermaBackButton();
    void handleDeactivate();
    void handleActivate();
    void refreshServerInfo();
    void refreshServerInfoCallback(const Reply& reply);

    Sprite& mainStage;
    Ptr<Bitmap> splashBG;
    Ptr<Bitmap> _imgBanner;
    Ptr<gifloading> mygifLoading;
    /// The retry dialog.
    Ptr<LightBox> lightBox;
    Ptr<LightBox> lightBoxMoreInfoLogin;
    Ptr<LightBox> _dialogConfermaUscita;
    Ptr<Sprite> sprLogin;
    Ptr<SignInChoice> _choice;
    /// What the account button runs.
    Callback mycallBackClick;

    /// A guest has started to sign in with an account, at some time in this run.
    bool isNewLogin = false;
    /// To go back to when that fails.
    std::string _guestId;
    /// Of the signed-in account; a guest has none.
    std::string _accessToken;

    Ptr<AdMan> _adMan;
    Ptr<MobMain> _mainMob;
    TimePoint lastServerInfoCheck;
    Timer _timerRefreshServerInfo;
    std::optional<TimePoint> d_deact;
};

} // namespace briscola
