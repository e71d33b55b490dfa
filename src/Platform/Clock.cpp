/*
 * Keeps callbacks in a queue ordered by due time and runs them once they are due; also converts
 * between time points and written dates. `Timer` builds repetition on single delayed calls, each
 * tick setting the next.
 */
#include "Platform/Clock.h"

#include "Platform/Runtime.h"

#include <algorithm>
#include <ctime>

namespace briscola {

namespace {

constexpr int kTmBaseYear = 1900;

std::tm toTm(const Date& date) {
    std::tm fields{};
    fields.tm_year = date.year - kTmBaseYear;
    fields.tm_mon = date.month - 1;
    fields.tm_mday = date.day;
    fields.tm_hour = date.hour;
    fields.tm_min = date.minute;
    fields.tm_sec = date.second;
    return fields;
}

} // namespace

void Clock::schedule(Millis delay, Lifetime owner, Callback callback) {
    const auto entry =
        _queue.emplace(elapsed() + std::max(delay, kFrame), Entry{std::move(owner), std::move(callback)});
    // Only a new head changes when the clock has to wake next.
    if (entry == _queue.begin())
        nextDueChanged();
}

std::optional<Millis> Clock::nextDue() const {
    return _queue.empty() ? std::nullopt : std::optional(_queue.begin()->first);
}

void Clock::runDue() {
    // Taken once: whatever a callback schedules is due at least `kFrame` later, so this loop
    // cannot go on for ever.
    const Millis limit = elapsed();
    while (!_queue.empty() && _queue.begin()->first <= limit) {
        const Turn turn;
        // Out of the queue before it is called, so that the callback can schedule or clear freely.
        const Entry entry = std::move(_queue.extract(_queue.begin()).mapped());
        if (entry.owner.alive())
            entry.callback();
    }
    nextDueChanged();
}

void Timer::start(Millis period, Callback onTick) {
    stop();
    _running = true;
    _count = 0;
    scheduleTick(period, std::move(onTick));
}

void Timer::startOnce(Millis delay, Callback onTick) {
    start(delay, [this, onTick = std::move(onTick)] {
        // Cancels the tick that `scheduleTick` has already set. It comes before the handler, which
        // may start the timer again.
        stop();
        onTick();
    });
}

void Timer::stop() {
    _pending.endCallbacks();
    _running = false;
}

void Timer::scheduleTick(Millis period, Callback onTick) {
    _pending.after(period, [this, period, onTick = std::move(onTick)] {
        ++_count;
        // First, so that the handler can stop or restart this timer.
        scheduleTick(period, onTick);
        onTick();
    });
}

TimePoint now() {
    return runtime().clock().now();
}

Millis elapsed() {
    return runtime().clock().elapsed();
}

Date localDate(TimePoint time) {
    // Rounds down before 1970 too: -500 ms belongs to second -1, not 0.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return {
        fields.tm_year + kTmBaseYear, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

TimePoint fromLocalDate(const Date& date) {
    // Not mktime, which looks at the zone's file at every call: a ranking has thousands of dates.
    const TimePoint written = fromUtcDate(date);
    // How far local time is ahead of UTC. Exact for whole seconds only, as `localDate` drops the
    // rest. Say the offset goes from one hour to two at 01:00 UTC: for 01:30 local time the first
    // look-up finds two hours and gives 23:30, the second finds one and gives the right 00:30.
    const auto offsetAt = [](TimePoint time) { return fromUtcDate(localDate(time)) - time; };
    // The second look-up matters on the days when the clocks change.
    return written - offsetAt(written - offsetAt(written));
}

TimePoint fromUtcDate(const Date& date) {
    std::tm fields = toTm(date);
    return TimePoint(std::chrono::seconds(timegm(&fields)));
}

} // namespace briscola
