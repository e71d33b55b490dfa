/*
 * Serves the clock's timers with a single one-shot alarm, set again whenever the next due time
 * changes.
 */
#include "Platform/Qt/QtClock.h"

#include <algorithm>

namespace briscola {

QtClock::QtClock() {
    _alarm.setSingleShot(true);
    _alarm.setTimerType(Qt::PreciseTimer);
    _alarm.callOnTimeout([this] { runDue(); });
}

Millis QtClock::elapsed() const {
    return std::chrono::floor<Millis>(std::chrono::steady_clock::now() - _start);
}

TimePoint QtClock::now() const {
    return std::chrono::floor<Millis>(std::chrono::system_clock::now());
}

void QtClock::nextDueChanged() {
    // A due time already past gives a delay of 0, never a negative one.
    if (const auto due = nextDue())
        _alarm.start(std::max(*due - elapsed(), Millis::zero()));
}

} // namespace briscola
