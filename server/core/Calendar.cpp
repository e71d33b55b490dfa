/*
 * Converts between moments, calendar days and their number or text forms. Local conversions pass
 * through std::tm: localtime_r takes a moment apart and mktime puts one together, so both follow
 * the process's time zone. Day arithmetic works on plain dates and meets clock changes only when
 * timeAt makes a moment of the result.
 */
#include "server/core/Calendar.h"

#include <array>
#include <ctime>

namespace briscola::server {

namespace chrono = std::chrono;

namespace {

constexpr int kTmEpochYear = 1900;

std::tm localFields(Time time) {
    const std::time_t seconds = chrono::system_clock::to_time_t(time);
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

chrono::year_month_day dateOf(const std::tm& fields) {
    return chrono::year(fields.tm_year + kTmEpochYear) / (fields.tm_mon + 1) / fields.tm_mday;
}

template <typename Field>
int number(Field field) {
    return static_cast<int>(static_cast<unsigned>(field));
}

std::string formatted(const std::tm& fields, const char* format) {
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), format, &fields)};
}

} // namespace

Day dayOf(Time time) {
    return Day(dateOf(localFields(time)));
}

Day mondayOf(Day day) {
    // Weekday subtraction counts modulo 7 and gives 0 to 6 days, so a Sunday goes back six days
    // and a Monday stays where it is.
    return day - (chrono::weekday(day) - chrono::Monday);
}

Time timeAt(Day day, chrono::seconds timeOfDay) {
    const chrono::year_month_day date(day);
    const chrono::hh_mm_ss clock(timeOfDay);
    std::tm fields{};
    fields.tm_year = static_cast<int>(date.year()) - kTmEpochYear;
    fields.tm_mon = number(date.month()) - 1;
    fields.tm_mday = number(date.day());
    fields.tm_hour = static_cast<int>(clock.hours().count());
    fields.tm_min = static_cast<int>(clock.minutes().count());
    fields.tm_sec = static_cast<int>(clock.seconds().count());
    // Lets mktime work out whether summer time applies on that date; 0 would put summer moments an
    // hour off.
    fields.tm_isdst = -1;
    return Time(chrono::seconds(std::mktime(&fields)));
}

int dayNumber(Day day) {
    const chrono::year_month_day date(day);
    return static_cast<int>(date.year()) * 10000 + number(date.month()) * 100 + number(date.day());
}

std::optional<Day> dayFromNumber(int number) {
    // 20240506 splits into 2024, 202405 % 100 = 5, and 6. 20240231 splits as well, and ok() then
    // refuses it.
    const auto date = chrono::year(number / 10000) / (number / 100 % 100) / (number % 100);
    return date.ok() ? std::optional(Day(date)) : std::nullopt;
}

std::string utcStamp(Time time) {
    const std::time_t seconds = chrono::system_clock::to_time_t(time);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return formatted(fields, "%Y%m%d%H%M%S");
}

std::string localText(Time time) {
    const std::tm fields = localFields(time);
    // Month and day are added by hand because %m and %d would pad them with zeros: 6 May gives
    // "2024-5-6".
    return formatted(fields, "%Y-") + std::to_string(fields.tm_mon + 1) + '-' + std::to_string(fields.tm_mday) +
           formatted(fields, " %H:%M:%S");
}

std::optional<Time> parseLocalText(const std::string& text) {
    // The system clock counts nanoseconds, which run out in 2262.
    constexpr chrono::year kFirstYear(1970);
    constexpr chrono::year kLastYear(2200);

    std::tm fields{};
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields);
    const auto date = dateOf(fields);
    // strptime returns null on a mismatch and stops early when text is left over; neither equals
    // the end of the text.
    if (end != text.c_str() + text.size() || !date.ok() || date.year() < kFirstYear || date.year() > kLastYear)
        return std::nullopt;
    return timeAt(Day(date),
                  chrono::hours(fields.tm_hour) + chrono::minutes(fields.tm_min) + chrono::seconds(fields.tm_sec));
}

} // namespace briscola::server
