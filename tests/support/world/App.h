#pragma once

#include "Mobile/Enum/E_TAB.h"
#include "support/world/World.h"

namespace briscola {
class Main;
class MobMain;
} // namespace briscola

namespace briscola::test {

/// The whole app on a virtual phone, with the real server behind it. Each step waits for what it needs, and throws when
/// that does not come.
class App : public Device {
public:
    explicit App(server::Options options = {.db = ":memory:", .allowDebugLogin = true}, unsigned serverSeed = 1);

    World world;

    /// Starts the app, and lets no time pass. A later launch is a new run on the same profile.
    void launch(LaunchOptions options = {});

    // From a launched app up to the request for the user record.
    /// With the account that the profile has saved, or else a new one.
    void signIn(std::string_view name = "Anna Rossi");
    void signInAsGuest();
    /// Waits for the home screen, accepts the terms if they are shown, and lets the first relayouts pass.
    void awaitHome();

    // Launch, sign-in and `awaitHome` in one.
    void reachHome(std::string_view name = "Anna Rossi", LaunchOptions options = {});
    void reachHomeAsGuest(LaunchOptions options = {});

    /// The two picture buttons of the sign-in choice.
    void tapAccountButton();
    void tapGuestButton();
    /// From the home screen, by way of the options screen, to the request for a seat.
    void askForQuickMatch(std::string_view button = "Gioca 1v1");

    void waitFor(const std::function<bool()>& done, std::string_view what);
    void waitForText(std::string_view part);
    void waitForScreen(E_TAB wanted);

    static E_TAB screen();
    /// Throws before the first sign-in.
    static MobMain& home();
    static bool homeExists();
    /// The home screen's buttons are there and nothing covers them.
    static bool atHome();

private:
    void tapPicture(std::string_view file);

    Ptr<Main> _main;
};

} // namespace briscola::test
