/*
 * Runs the Clock on Qt's event loop, measuring elapsed time by the steady clock, which changes to
 * the system time leave alone.
 */
#pragma once

#include "Platform/Clock.h"

#include <QTimer>

namespace briscola {

class QtClock : public Clock {
public:
    QtClock();

    Millis elapsed() const override;
    TimePoint now() const override;

private:
    void nextDueChanged() override;

    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    QTimer _alarm;
};

} // namespace briscola
