#pragma once

#include "Platform/Object.h"

#include <map>
#include <optional>

namespace briscola {

using TimePoint = std::chrono::time_point<std::chrono::system_clock, Millis>;

/// No timer fires sooner than this after it was set.
inline constexpr Millis kFrame{16};

/// The source of time and the queue of everything that waits for it. Tests put a virtual one in its place.
class Clock {
public:
    virtual ~Clock() = default;

    /// Time since the start. It never jumps.
    virtual Millis elapsed() const = 0;
    /// The device's date and time, which the user may change.
    virtual TimePoint now() const = 0;

    void schedule(Millis delay, Lifetime owner, Callback callback);
    void clear() { _queue.clear(); }

protected:
    /// In terms of `elapsed`.
    std::optional<Millis> nextDue() const;
    /// Runs what is due, each in a Turn of its own, oldest first.
    void runDue();
    virtual void nextDueChanged() {}

private:
    struct Entry {
        Lifetime owner;
        Callback callback;
    };

    std::multimap<Millis, Entry> _queue;
};

/// A timer that can be stopped, kept as a member of the object that it calls.
class Timer {
public:
    /// Starts afresh, with a count of 0, and ticks until it is stopped.
    void start(Millis period, Callback onTick);
    void startOnce(Millis delay, Callback onTick);
    void stop();

    bool running() const { return _running; }
    /// Ticks since the start, the one being handled included.
    int count() const { return _count; }

private:
    void scheduleTick(Millis period, Callback onTick);

    Object _pending;
    bool _running = false;
    int _count = 0;
};

/// A date and time of day as it is written.
struct Date {
    int year = 1970;
    int month = 1; ///< 1 is January.
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const Date&) const = default;
};

TimePoint now();
/// Time since the app started.
Millis elapsed();

Date localDate(TimePoint time);
/// Fields out of range roll over: month 13 is January of the next year.
TimePoint fromLocalDate(const Date& date);
/// Reads `date` in no time zone, so that differences between such dates are exactly as written.
TimePoint fromUtcDate(const Date& date);

} // namespace briscola
