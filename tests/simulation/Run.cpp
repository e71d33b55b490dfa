/*
 * Plays one seed to its end: launch, storms of faults with the monkey at large, a calm after each,
 * a fresh start, one whole game and an audit of the ledger. Time is let by through pass(), which
 * gives the referee and the crowd their turns between glances. The first exception ends the run
 * and becomes the outcome's failure, though the digest is still filled in.
 */
#include "Run.h"

#include "Crowd.h"
#include "Ledger.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/UserAbbMan.h"
#include "Monkey.h"
#include "Referee.h"
#include "Utils/PubSettings.h"
#include "WayHome.h"
#include "server/handlers/Profile.h"

namespace briscola::simulation {

namespace {

using test::TableDriver;

// A run has one long storm, in which games get finished, or several short ones with a restless monkey.
constexpr Millis kLongStorm = 5min;
constexpr Millis kShortStorm = 35s;
// Together 210 seconds, against 300 in the one long storm.
constexpr int kShortStorms = 6;
/// The longest that nobody looks at the screen.
constexpr Millis kGlance = 1s;
constexpr int kMostStepsHome = 40;
/// Enough for a hand and several drawn ones before it.
constexpr Millis kLongestGame = 30min;
/// After this the server has freed the waiting seats of whoever is gone.
constexpr Millis kSeatsFreed = 42s;

class Run {
public:
    Run(unsigned seed, bool narrate) : _scene(seed, narrate) {}

    Outcome play() {
        try {
            _scene.launch();
            for (int count = _restless ? kShortStorms : 1; count > 0; --count) {
                storm(_restless ? kShortStorm : kLongStorm);
                calmDown();
            }
            startAfresh();
            playAnotherGame();
            auditLedger(_app.world.server().service().database());
        } catch (const std::exception& error) {
            // The brackets matter: a char pointer cannot be added to a literal, only to the string
            // they make.
            _outcome.failure = error.what() + ("\n  " + screenText());
        }
        _scene.note(screenText());
        _outcome.digest = _scene.digest();
        _outcome.resultsCompared = _referee.resultsCompared();
        return _outcome;
    }

private:
    void storm(Millis span) {
        _scene.note("the faults begin");
        _network.stir();
        for (const Millis end = elapsed() + span; elapsed() < end;) {
            const Millis pause = _monkey.act();
            // Quitting is allowed here, unlike on the way home, but the monkey needs a running
            // app.
            if (_app.host.hasQuit)
                _scene.launch();
            pass(pause);
            look(_outcome.sights);
            if (_scene.dice.oneIn(300))
                _network.restartServer(_scene.dice.pick<Millis>({0s, 3s, 20s, 100s}));
        }
    }

    void calmDown() {
        _scene.note("the faults stop");
        _network.calm();
        // No act() comes before the next storm to end an absence, so the app is fetched back here.
        _monkey.comeBack();
        pass(kHttpTimeout);
        goHome();
    }

    /// Clears away what no app could overcome: unruly players, the daily limits, and a false idea of who it is.
    void startAfresh() {
        _crowd.reform();
        pass(kSeatsFreed);
        // Both ways launch the app anew; a barred player also needs the next day.
        if (barredForToday()) {
            _app.clock.setNow(now() + 24h);
            _scene.launch();
        } else if (_network.misledAboutPlayer()) {
            _scene.launch();
        }
        pass(kGlance);
        goHome();
    }

    void goHome() {
        for (int step = 0; !isHome(); ++step) {
            if (step == kMostStepsHome)
                throw Violation("there is no way home");
            stepHomewards(_scene);
            if (_app.host.hasQuit)
                throw Violation("the app has quit on the way home");
            pass(2 * kGlance);
        }
    }

    /// By the daily limits, which the monkey has earned.
    bool barredForToday() {
        const auto moment = std::chrono::floor<std::chrono::seconds>(now());
        // After a garbled reply the pid may be false, so the server is not asked about it.
        return !_network.misledAboutPlayer() &&
               (server::isBarred(_app.world.server().player(pubSettings().pid), moment) ||
                (mobSettings().isGhostUser && !UserAbbMan::checkGhostAbb()));
    }

    void playAnotherGame() {
        _scene.note("asks for another game");
        _app.tapText(_scene.dice.oneIn(8) ? "Gioca 2v2" : "Gioca 1v1");
        _app.tapText("Veloce");
        _app.tapText("Gioca Subito");
        TableDriver driver(_app);
        // Each pass() lets the referee look, so the end screen of this game comes before it too.
        for (const Millis limit = elapsed() + kLongestGame; !TableDriver::showsEndScreen(); pass(kGlance)) {
            if (elapsed() > limit)
                throw Violation("another game cannot be played");
            if (TableDriver::ownTurn())
                driver.playFirstCard();
        }
        if (_app.world.server().game(static_cast<server::GameId>(pubSettings().gid)).state !=
            server::GameState::PlayedOut)
            throw Violation("another game has ended early");
        goHome();
    }

    // The first look comes before time moves, so even a pause of 0 gets one. A span of 2.5 seconds
    // runs as 1, 1 and 0.5.
    void pass(Millis span) {
        _referee.watch();
        for (; span > 0ms; span -= kGlance) {
            _app.advance(std::min(span, kGlance));
            _referee.watch();
            _crowd.mingle();
        }
        _app.network.forgetSent();
    }

    // Order matters: members are built from top to bottom, and the scene's dice settle the mood
    // before the monkey draws its date. Moving them would change what a seed gives.
    Scene _scene;
    test::App& _app = _scene.app;
    FaultyNetwork _network{_scene};
    Crowd _crowd{_scene, _network};
    Referee _referee{_scene, _network};
    bool _restless = _scene.dice.oneIn(2);
    Monkey _monkey{_scene, _restless};
    Outcome _outcome;
};

} // namespace

Outcome run(unsigned seed, bool narrate) {
    return Run(seed, narrate).play();
}

} // namespace briscola::simulation
