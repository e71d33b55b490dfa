#pragma once

#include "server/core/Calendar.h"

#include <array>

namespace briscola::server {

/// The championship of one week. Its timetable follows from its Monday alone.
class Championship {
public:
    /// The values travel as `STATUS`.
    enum class Status { Gone = 0, Running = 1, Counting = 2, Ranked = 3 };

    /// The hours at which the one-hour windows of a playing day open.
    static constexpr std::array kWindows{std::chrono::hours(13), std::chrono::hours(21)};
    static constexpr int kPlayingDays = 5;
    static constexpr int kMaxGames = 50;
    static constexpr int kPointsPerWin = 2;
    /// A championship point is worth this many ladder points.
    static constexpr int kPointsFactor = 2;

    static Championship ofWeek(Time time);
    /// Nothing unless `id` is a Monday as YYYYMMDD.
    static std::optional<Championship> withId(int id);

    int id() const { return dayNumber(_monday); }
    Championship previous() const { return Championship(_monday - std::chrono::weeks(1)); }

    Time start() const;
    /// When the last window shuts.
    Time end() const;
    /// When the ranking is fixed. The games begun in the last window have until then to finish.
    Time closing() const;
    Status statusAt(Time now) const;

    /// When the window that is open at `now` opened, or else when the next one opens; nothing after the end.
    std::optional<Time> windowAt(Time now) const;

private:
    explicit Championship(Day monday) : _monday(monday) {}

    Day _monday;
};

} // namespace briscola::server
