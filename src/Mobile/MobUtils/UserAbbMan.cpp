/*
 * Keeps two daily counters in memory and in a device store, stamped with a day derived from the
 * server's date. The constructor requests that date; onServerDate records it and runs
 * checkGhostAbb, which loads or clears the counters. Later additions go through countOne, which
 * compares the day again before it adds and saves. The state lives in one per-run object, so the
 * static methods work without a UserAbbMan.
 */
#include "Mobile/MobUtils/UserAbbMan.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Platform/Application.h"
#include "Platform/Runtime.h"
#include "Platform/Store.h"
#include "Utils/ServerRequest.h"
#include "common/Text.h"

#include <algorithm>
#include <limits>

namespace briscola {

namespace {

using Day = std::chrono::year_month_day;

constexpr std::string_view kStoreName = "GhostAbbManSaved";
constexpr const char* kDayKey = "latestDateAbb";
constexpr const char* kAbandonedKey = "numDayAbb";
constexpr const char* kTimerPlaysKey = "numTimerGhost";

struct Counts : Object {
    int abandoned = 0;
    int timerPlays = 0;
    // Empty until a readable date arrives; replyTime has a meaning only from then on.
    std::optional<Day> serverDay;
    Millis replyTime{0};
    bool exitCounted = false;
};

Counts& counts() {
    return perRun<Counts>();
}

/// Of a text that begins with YYYYMMDD.
std::optional<Day> parseDay(const std::string& text) {
    constexpr std::size_t length = 8;
    const std::string digits = text.substr(0, length);
    // Checked before the conversion, because std::stoi throws on text without digits.
    if (digits.size() != length || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(digits);
    // 20240315 splits into 2024, 3 and 15. A date the calendar lacks, such as 20240230, is turned
    // down by ok() below.
    const Day day = std::chrono::year(number / 10000) / (number / 100 % 100) / (number % 100);
    return day.ok() ? std::optional(day) : std::nullopt;
}

/// As the store spells it: YYYYMMDD with January as month 00. The day moves on 24 hours after the server's reply,
/// whatever is done to the device's clock.
std::optional<std::string> currentDay() {
    const std::optional<Day>& serverDay = counts().serverDay;
    if (!serverDay)
        return std::nullopt;
    // With a server day of 20240131 and 25 hours since the reply, one whole day is added, giving 1
    // February, which is spelled "20240101".
    const Day day =
        std::chrono::sys_days(*serverDay) + std::chrono::floor<std::chrono::days>(elapsed() - counts().replyTime);
    return zeroPadded(static_cast<int>(day.year()), 4) +
           zeroPadded(static_cast<int>(static_cast<unsigned>(day.month())) - 1, 2) +
           zeroPadded(static_cast<int>(static_cast<unsigned>(day.day())), 2);
}

void save(const std::string& day) {
    Store store(kStoreName);
    store.set(kAbandonedKey, counts().abandoned);
    store.set(kDayKey, day);
    store.set(kTimerPlaysKey, counts().timerPlays);
    if (!store.flush())
        MobUtils::trackError("UserAbbMan", "save");
}

// The argument refers to a field of Counts, so the reset for a new day clears it before it goes
// up.
void countOne(int& count) {
    const auto day = currentDay();
    if (!day)
        return;
    // The counts in hand belong to the day they were saved under: a game begun before midnight must not carry
    // them into the next day.
    if (Store(kStoreName)[kDayKey] != *day)
        counts().abandoned = counts().timerPlays = 0;
    // A negative stored count restarts at 0, and one at the int maximum stays there instead of
    // overflowing.
    count = std::clamp(count, 0, std::numeric_limits<int>::max() - 1) + 1;
    save(*day);
}

void onServerDate(const Reply& reply) {
    const auto day = parseDay(reply["sdate"].text());
    if (!day) {
        MobUtils::trackError("UserAbbMan", reply.ioError() ? reply.error : "unreadable server date");
        return;
    }
    counts().serverDay = day;
    counts().replyTime = elapsed();
    // Called for its effect on the counters; the answer is not needed here.
    UserAbbMan::checkGhostAbb();
}

} // namespace

UserAbbMan::UserAbbMan() {
    ServerRequest::phone("getServerDate").send(counts(), onServerDate);
    application().exiting.connect(counts(), _applicationExitHandler);
}

bool UserAbbMan::checkGhostAbb() {
    const auto day = currentDay();
    if (!day)
        return true;
    const Store store(kStoreName);
    const bool sameDay = store[kDayKey] == *day;
    counts().abandoned = sameDay ? store[kAbandonedKey].integer() : 0;
    counts().timerPlays = sameDay ? store[kTimerPlaysKey].integer() : 0;
    // Stamps the store with the new day, so that the next countOne does not take the counts for
    // old ones.
    if (!sameDay)
        save(*day);
    // Five abandoned games still pass and the sixth refuses; likewise 100 timer plays pass and 101
    // refuse.
    return counts().abandoned < maxAbbDay && counts().timerPlays < maxNumTimerGhostDay;
}

void UserAbbMan::updateGhostAbb() {
    countOne(counts().abandoned);
}

void UserAbbMan::updateGhostTimer() {
    countOne(counts().timerPlays);
}

void UserAbbMan::_applicationExitHandler() {
    // The flag is exchanged last, so an exit outside a guest's game does not use up the single
    // count.
    if (mobSettings().isGhostUser && mobSettings().gameRunning && !std::exchange(counts().exitCounted, true))
        updateGhostAbb();
}

} // namespace briscola
