#pragma once

#include "Platform/Clock.h"

namespace briscola::test {

/// Time that passes only when it is told to.
class VirtualClock : public Clock {
public:
    /// Wednesday 6 March 2024 at noon, local time.
    static constexpr Date kStart{2024, 3, 6, 12};

    Millis elapsed() const override { return _elapsed; }
    TimePoint now() const override { return _origin + _elapsed; }

    /// Sets the date, as a user may; no timer fires.
    void setNow(TimePoint time) { _origin = time - _elapsed; }

    /// Runs every timer that falls due within `span`, each at its own moment.
    void advance(Millis span) {
        const Millis end = _elapsed + span;
        for (auto due = nextDue(); due && *due <= end; due = nextDue()) {
            _elapsed = *due;
            runDue();
        }
        _elapsed = end;
    }

private:
    TimePoint _origin = fromLocalDate(kStart);
    Millis _elapsed{0};
};

} // namespace briscola::test
