#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace briscola::server {

using Clock = std::function<std::chrono::system_clock::time_point()>;

/// The server counts whole seconds, as the stamps that it hands out do, so both sides agree on who is late.
using Time = std::chrono::sys_seconds;

/// A day of the calendar in the process's time zone.
using Day = std::chrono::local_days;

Day dayOf(Time time);
Day mondayOf(Day day);

/// The moment at which the wall clock shows `timeOfDay` on `day`.
Time timeAt(Day day, std::chrono::seconds timeOfDay);

/// YYYYMMDD.
int dayNumber(Day day);
/// Nothing unless `number` is a date as YYYYMMDD.
std::optional<Day> dayFromNumber(int number);

/// YYYYMMDDhhmmss in UTC.
std::string utcStamp(Time time);

/// "YYYY-M-D HH:MM:SS" in local time.
std::string localText(Time time);
/// Reads what `localText` writes, with or without leading zeros.
std::optional<Time> parseLocalText(const std::string& text);

} // namespace briscola::server
