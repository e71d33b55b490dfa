#pragma once

#include "Scene.h"
#include "support/device/TableDriver.h"

namespace briscola::simulation {

/// A user without a plan: taps, drags, types, presses Back, turns the phone, puts the app away and kills it.
class Monkey {
public:
    /// Sets the date. A `restless` one never has the patience for a game.
    Monkey(Scene& scene, bool restless);

    /// Does one thing, or nothing, and gives the time that passes before the next.
    Millis act();
    /// Brings the app back if it is in the background.
    void comeBack();

private:
    void doAnything();
    void tapAButton();
    void tapAnywhere();
    void drag();
    void scroll();
    void type();
    void pressBack();
    void rotate();
    void repaint();
    void putAway();
    void kill();
    /// Mostly true while the app asks whether to quit, or the monkey would spend its life starting it.
    bool shrinksFromQuitting();
    Point anywhere();

    Scene& _scene;
    bool _restless;
    test::TableDriver _driver{_scene.app};
    /// Until then it plays its cards, if it has any, and does little else: or no game would ever be finished.
    Millis _patientUntil{0};
    Millis _moodEnds{0};
    std::optional<Millis> _awayUntil;
    /// Index of the last date that was set.
    int _date;
};

} // namespace briscola::simulation
