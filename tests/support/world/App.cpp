/*
 * Takes the app from its launch to the home screen by tapping what a user would tap. `launch`
 * comes first, then one of the two sign-ins, then `awaitHome`; the `reachHome` methods chain them.
 * Waiting means advancing the device's clock until a condition holds, and a condition that never
 * comes ends in an exception.
 */
#include "support/world/App.h"

#include "Main.h"
#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Start/Splash.h"
#include "Platform/Application.h"
#include "support/device/SignIn.h"

#include <algorithm>
#include <stdexcept>

namespace briscola::test {

namespace {

constexpr std::string_view kAcceptTerms = "Vai al Gioco";

} // namespace

// The `Device` base is complete before the member `world` is built, so `World` can use it in its
// constructor.
App::App(server::Options options, unsigned serverSeed) : world(*this, std::move(options), serverSeed) {}

void App::launch(LaunchOptions options) {
    // The old app goes before the device restarts beneath it, and the launch arguments are
    // announced last, when the new `Main` exists to hear them.
    _main.reset();
    world.restartDevice(std::move(options));
    const Turn turn;
    _main = make<Main>();
    application().invoked.notify(runtime().options().arguments);
}

void App::signIn(std::string_view name) {
    waitForText("oppure");
    advance(2 * kFrame);
    // Either the sign-in panel is already up and gets completed, or the choice of buttons is there
    // to tap.
    if (signInPanelShown())
        completeSignIn(*this, name);
    else
        tapAccountButton();
}

void App::signInAsGuest() {
    waitForText("oppure");
    advance(2 * kFrame);
    if (signInPanelShown()) {
        // Cancelling leads to a retry, which must be over before the guest button is tapped.
        cancelSignIn(*this);
        tapText("Riprova");
        waitFor([] { return !shows("Riprova"); }, "the second network check");
    }
    tapGuestButton();
}

void App::awaitHome() {
    waitFor(homeExists, "the home screen");
    // The terms are looked for once, after this second has passed.
    advance(1s);
    if (shows(kAcceptTerms))
        tapText(kAcceptTerms);
    advance(100ms);
}

void App::reachHome(std::string_view name, LaunchOptions options) {
    launch(std::move(options));
    signIn(name);
    awaitHome();
}

void App::reachHomeAsGuest(LaunchOptions options) {
    launch(std::move(options));
    signInAsGuest();
    awaitHome();
}

void App::tapAccountButton() {
    tapPicture(Img_Man::get_fb_login.file);
}

void App::tapGuestButton() {
    tapPicture(Img_Man::get_fb_login_ghost.file);
}

void App::askForQuickMatch(std::string_view button) {
    tapText(button);
    tapText("Gioca Subito");
}

void App::waitFor(const std::function<bool()>& done, std::string_view what) {
    if (!advanceUntil(done))
        throw std::runtime_error("waited in vain for " + std::string(what));
}

void App::waitForText(std::string_view part) {
    waitFor([part] { return shows(part); }, part);
}

void App::waitForScreen(E_TAB wanted) {
    waitFor([wanted] { return screen() == wanted; }, "screen " + std::to_string(static_cast<int>(wanted)));
}

E_TAB App::screen() {
    return mobSettings().tab_selected;
}

MobMain& App::home() {
    if (!homeExists())
        throw std::runtime_error("there is no home screen yet");
    return *Splash::mySingleton().mainMob();
}

bool App::homeExists() {
    return Splash::mySingleton().mainMob() != nullptr;
}

bool App::atHome() {
    const TextField* label = findText("Gioca 1v1");
    // The label lies inside its button, so the parent is what must be uncovered.
    return label && reachable(*label->parent());
}

void App::tapPicture(std::string_view file) {
    const auto pictures = shown<Bitmap>();
    // A picture is recognised by the pixels it shares with the built-in image of that file.
    const auto found = std::ranges::find_if(
        pictures, [file](const Bitmap* picture) { return picture->image().sharesPixelsWith(Image::builtIn(file)); });
    if (found == pictures.end())
        throw std::runtime_error(std::string(file) + " is not shown");
    tap(**found);
}

} // namespace briscola::test
