/*
 * Plays a random user in steps: each act() waits, plays a card or tries one habit, and returns the
 * pause that the caller has to let pass. Moods decide between the steady card player and the wild
 * one, and an absence blocks both until it ends. What is done and for how long comes from the
 * scene's dice. Habits that leave a note do so before they act, so after a failure the last note
 * tells what was being tried.
 */
#include "Monkey.h"

#include "Locale/localization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Application.h"
#include "common/Text.h"

#include <algorithm>
#include <array>

namespace briscola::simulation {

namespace {

using test::Device;

/// The turning points of one championship week, each a few minutes ahead. It begins on a Wednesday.
constexpr auto kDates = std::to_array<Date>({
    {2024, 3, 6, 13, 5},  // A playing window is open,
    {2024, 3, 6, 13, 56}, // and closes.
    {2024, 3, 6, 23, 57}, // A new day.
    {2024, 3, 8, 21, 40}, // The last window,
    {2024, 3, 8, 21, 56}, // the end,
    {2024, 3, 8, 22, 18}, // and the final ranking.
    {2024, 3, 9, 23, 57}, // Sunday has no championship.
    {2024, 3, 11, 13, 5}, // The next one.
});

std::string describe(Point at) {
    return toText(std::round(at.x)) + "," + toText(std::round(at.y));
}

bool onScreen(Point at) {
    return at.x >= 0 && at.y >= 0 && at.x < stage().fullScreenWidth() && at.y < stage().fullScreenHeight();
}

// A text field or control gives its own text and is not searched further; any other sprite gives
// the texts of its children, joined in order without a space.
std::string labelOf(const DisplayObject& object) {
    if (const auto* field = dynamic_cast<const TextField*>(&object))
        return field->text();
    if (const auto* control = dynamic_cast<const Control*>(&object))
        return control->text();
    std::string label;
    if (const auto* container = dynamic_cast<const Sprite*>(&object)) {
        for (const auto& child : container->children())
            label += labelOf(*child);
    }
    return label;
}

void announce(const Signal<>& change) {
    const Turn turn;
    change.notify();
}

} // namespace

// Three of the ten entries are date 0 and two are date 3. The last date is missing, so a later one
// is left to jump to.
Monkey::Monkey(Scene& scene, bool restless)
    : _scene(scene), _restless(restless), _date(scene.dice.pick({0, 0, 0, 1, 2, 3, 3, 4, 5, 6})) {
    scene.app.clock.setNow(fromLocalDate(kDates.at(_date)));
}

Millis Monkey::act() {
    Dice& dice = _scene.dice;
    if (_awayUntil && elapsed() < *_awayUntil)
        return 1s;
    comeBack();
    if (elapsed() >= _moodEnds) {
        const bool patient = !_restless && !dice.oneIn(3);
        _moodEnds = elapsed() + (patient ? dice.between(30s, 240s) : dice.between(5s, 30s));
        // Setting it to the present ends the patience at once, since the test below asks for a
        // later time.
        _patientUntil = patient ? _moodEnds : elapsed();
    }

    // Even a patient one strays in one step of 25. While it is not its turn, it only waits.
    if (elapsed() < _patientUntil && mobSettings().gameRunning && !test::TableDriver::showsEndScreen() &&
        !dice.oneIn(25)) {
        if (test::TableDriver::ownTurn())
            _driver.playFirstCard();
        return 1s;
    }
    doAnything();
    // The longest pause is picked first, so short ones prevail: with 20 ms picked, the next act
    // follows almost at once.
    return dice.between(0ms, dice.pick<Millis>({20ms, 300ms, 1s, 3s}));
}

void Monkey::comeBack() {
    // Emptying the time as it is tested lets each absence announce one return.
    if (!std::exchange(_awayUntil, std::nullopt))
        return;
    _scene.note("comes back");
    announce(application().activated);
}

void Monkey::doAnything() {
    struct Habit {
        int weight;
        void (Monkey::*act)();
    };
    static constexpr auto kHabits = std::to_array<Habit>({{360, &Monkey::tapAButton},
                                                          {70, &Monkey::tapAnywhere},
                                                          {70, &Monkey::pressBack},
                                                          {36, &Monkey::type},
                                                          {24, &Monkey::drag},
                                                          {16, &Monkey::rotate},
                                                          {12, &Monkey::putAway},
                                                          {8, &Monkey::scroll},
                                                          {1, &Monkey::repaint},
                                                          {1, &Monkey::kill}});
    int total = 0;
    for (const Habit& habit : kHabits)
        total += habit.weight;
    // Each weight is taken off until nothing is left: a roll of 431 goes to 71, 1 and -69, and so
    // presses Back. As the roll is at most the total, a habit is always found.
    int roll = _scene.dice.between(1, total);
    (this->*std::ranges::find_if(kHabits, [&roll](const Habit& habit) { return (roll -= habit.weight) <= 0; })->act)();
}

void Monkey::tapAButton() {
    auto buttons = Device::shown<DisplayObject>();
    std::erase_if(buttons, [](const auto* object) {
        return !object->handCursor() || !onScreen(object->stageBounds().center()) || !Device::reachable(*object);
    });
    if (buttons.empty()) {
        tapAnywhere();
        return;
    }
    const DisplayObject& button = *_scene.dice.pick(buttons);
    // Saying yes to quitting is mostly declined, and the step then passes without a tap.
    if (labelOf(button) == localization::L_Si && shrinksFromQuitting())
        return;
    _scene.note("taps [" + labelOf(button) + "] at " + describe(button.stageBounds().center()));
    _scene.app.tap(button);
}

void Monkey::tapAnywhere() {
    const Point at = anywhere();
    _scene.note("taps at " + describe(at));
    _scene.app.tap(at);
}

void Monkey::drag() {
    const Point from = anywhere();
    const Point to = anywhere();
    _scene.note("drags from " + describe(from) + " to " + describe(to));
    _scene.app.drag(from, to);
}

void Monkey::scroll() {
    const Point at = anywhere();
    _scene.note("scrolls at " + describe(at));
    _scene.app.wheel(at, _scene.dice.between(-9, 9));
}

void Monkey::type() {
    const std::string text = _scene.dice.pick({"Anna Rossi\n", "Ugo\n", "Niccolò 100%\n", "<b>&;", " ", "\n"});
    // Encoded, since a line break in the text would split the note.
    _scene.note("types " + urlEncode(text));
    _scene.app.type(text);
}

void Monkey::pressBack() {
    if (shrinksFromQuitting())
        return;
    _scene.note("presses Back");
    _scene.app.pressBack();
}

void Monkey::rotate() {
    _scene.note("turns the phone");
    _scene.app.rotate();
}

void Monkey::repaint() {
    _scene.note(screenText());
    _scene.app.repaint();
}

void Monkey::putAway() {
    Dice& dice = _scene.dice;
    _scene.note("puts the app away");
    announce(application().deactivated);
    // The bound is picked before the time, so two picks in three keep the absence within 5
    // seconds.
    _awayUntil = elapsed() + dice.between(0s, dice.pick<Millis>({5s, 5s, 80s}));

    constexpr int kLast = static_cast<int>(kDates.size()) - 1;
    if (_date < kLast && dice.oneIn(3)) {
        _date = dice.between(_date + 1, kLast);
        _scene.note("hours pass, until date " + std::to_string(_date));
        // The clock may already have run past that date, and it must not go back.
        _scene.app.clock.setNow(std::max(now(), fromLocalDate(kDates.at(_date))));
    }
}

void Monkey::kill() {
    _scene.launch();
}

bool Monkey::shrinksFromQuitting() {
    // The dice are rolled only on the quit screen, where one try in 25 goes through.
    return test::App::screen() == E_TAB::E_MAIN_EXIT && !_scene.dice.oneIn(25);
}

Point Monkey::anywhere() {
    return {static_cast<double>(_scene.dice.between(0, stage().fullScreenWidth() - 1)),
            static_cast<double>(_scene.dice.between(0, stage().fullScreenHeight() - 1))};
}

} // namespace briscola::simulation
