/*
 * Derives a week's timetable from its Monday. Calendar days are added first and timeAt converts
 * last, so the windows keep their wall-clock hours when the clocks change. The status and the
 * window are worked out anew from the time passed in, and nothing is stored.
 */
#include "server/core/Championship.h"

namespace briscola::server {

using namespace std::chrono_literals;
using std::chrono::days;

namespace {

constexpr auto kWindowLength = 1h;
constexpr auto kCountingTime = 20min;
constexpr days kMondayToSunday(6);

} // namespace

Championship Championship::ofWeek(Time time) {
    return Championship(mondayOf(dayOf(time)));
}

std::optional<Championship> Championship::withId(int id) {
    const auto day = dayFromNumber(id);
    return day && *day == mondayOf(*day) ? std::optional(Championship(*day)) : std::nullopt;
}

Time Championship::start() const {
    return timeAt(_monday, 0s);
}

Time Championship::end() const {
    return timeAt(_monday + days(kPlayingDays - 1), kWindows.back() + kWindowLength);
}

Time Championship::closing() const {
    return end() + kCountingTime;
}

Championship::Status Championship::statusAt(Time now) const {
    if (now < end())
        return Status::Running;
    if (now < closing())
        return Status::Counting;
    // Ranked lasts through Saturday; from Sunday, six days after the Monday, the answer is Gone.
    return dayOf(now) < _monday + kMondayToSunday ? Status::Ranked : Status::Gone;
}

std::optional<Time> Championship::windowAt(Time now) const {
    for (int day = 0; day < kPlayingDays; ++day) {
        for (const auto hour : kWindows) {
            const Time opening = timeAt(_monday + days(day), hour);
            // Windows are tried in time order, so the first one not yet shut is either open or
            // next: Monday at 14:00 sharp yields 21:00.
            if (now < opening + kWindowLength)
                return opening;
        }
    }
    return std::nullopt;
}

} // namespace briscola::server
