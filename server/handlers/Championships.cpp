/*
 * Answers the requests about the weekly championship: describing the current one, telling whether
 * one still runs, entering the caller, reading the caller's standing and seating the caller at a
 * match. Apart from the description of the current week, the handlers start from the request's
 * CAMPID and refuse a championship that is unknown or has not started. Entries are kept in the
 * database, reached through the call's transaction, and the call's one `now` decides statuses and
 * windows. Entering and asking for a match can both create the caller's entry.
 */
#include "server/handlers/Handlers.h"

#include "server/handlers/Profile.h"
#include "server/handlers/Replies.h"
#include "server/storage/Entries.h"

namespace briscola::server {

namespace {

using Status = Championship::Status;

// Sent both to a barred player and to one whose games are used up.
constexpr int kLimitReached = 98;
constexpr int kNoWindowOpen = 99;

/// Which message the app shows outside the windows. The values travel as `q`.
enum class Notice { LaterToday = 1, Tomorrow = 2, Counting = 3, NextMonday = 4 };

Championship namedChampionship(const Call& call) {
    constexpr int kFirstId = 1970'01'01;
    constexpr int kLastId = 9999'12'31;
    // The range still admits numbers that are no date, such as 20241399, so an empty result has to
    // be handled as well.
    const auto championship = Championship::withId(call.arguments.integer("CAMPID", kFirstId, kLastId));
    if (!championship || championship->start() > call.now)
        throw Refusal(status::kNotFound, "there is no such championship");
    return *championship;
}

/// The entry of the caller, whose row `player` is, made now if there is none and the championship still runs.
Entry registeredEntry(Call& call, const Player& player, const Championship& championship) {
    if (player.kind == PlayerKind::Guest)
        throw Refusal(status::kNotYours, "the championship is not open to guests");
    auto entry = findEntry(call.sql, championship.id(), call.caller);
    // The new row is not read back: `entry` stays empty, so a first-time caller gets a default
    // Entry, as does one who comes after the end and gets no row.
    if (!entry && championship.statusAt(call.now) == Status::Running)
        insertEntry(call.sql, championship, call.caller, call.now);
    return entry.value_or(Entry{});
}

// `h` goes out with every notice; where the caller gives no hour it is the first of kWindows.
Variables noWindowOpen(Notice notice, std::chrono::hours opening = Championship::kWindows.front()) {
    return {{"0", kNoWindowOpen}, {"q", static_cast<int>(notice)}, {"h", opening.count()}};
}

/// Nothing while a window is open.
std::optional<Variables> closedNotice(const Championship& championship, Time now) {
    const auto window = championship.windowAt(now);
    if (!window)
        return noWindowOpen(championship.statusAt(now) == Status::Counting ? Notice::Counting : Notice::NextMonday);
    // A start that has been reached means the window is open now; a later one is the next to open.
    if (*window <= now)
        return std::nullopt;
    // Compares with today's starts to find the hour to announce. A start that matches none of them
    // is not today's.
    for (const auto hour : Championship::kWindows) {
        if (*window == timeAt(dayOf(now), hour))
            return noWindowOpen(Notice::LaterToday, hour);
    }
    return noWindowOpen(Notice::Tomorrow);
}

} // namespace

Variables currentChampionship(Call& call) {
    // Housekeeping does this too, but the app asks for the final ranking only once, right after this reply.
    closeDueChampionships(call.sql, call.now);
    const Championship championship = Championship::ofWeek(call.now);
    const Status status = championship.statusAt(call.now);
    // This reply has no ID, unlike the full description below.
    if (status == Status::Gone)
        return {{"0", 0}};
    return {{"ID", championship.id()},
            {"START_DATE", localText(championship.start())},
            {"END_DATE", localText(championship.end())},
            {"DAYS", "1:2:3:4:5"},
            {"START_HOUR1", Championship::kWindows[0].count()},
            {"START_HOUR2", Championship::kWindows[1].count()},
            {"NUM_GAMES_MAX", Championship::kMaxGames},
            {"NUM_GAMES_MAX_PLAYER", Championship::kMaxGames},
            {"POINTS_FACTOR", Championship::kPointsFactor},
            {"terminato", status == Status::Running ? 0 : 1},
            {"STATUS", static_cast<int>(status)}};
}

Variables championshipEnded(Call& call) {
    // Answers 1 while the championship runs and 0 otherwise, the reverse of `TERMINATO` in the
    // next handler.
    return {{"0", namedChampionship(call).statusAt(call.now) == Status::Running ? 1 : 0}};
}

Variables enterChampionship(Call& call) {
    const Championship championship = namedChampionship(call);
    // Must come before the count below, so that NUMG includes a caller registered just now.
    const Entry entry = registeredEntry(call, call.player(), championship);
    return {{"0", "n"},
            {"POINTS", entry.points},
            {"NUM_GAMES", entry.games},
            {"TERMINATO", championship.statusAt(call.now) == Status::Running ? 0 : 1},
            {"NUMG", countEntries(call.sql, championship.id())}};
}

Variables championshipStanding(Call& call) {
    // Only reads: a caller without an entry is answered 0 and is not registered.
    const auto entry = findEntry(call.sql, namedChampionship(call).id(), call.caller);
    if (!entry)
        return {{"0", 0}};
    return {{"POINTS", entry->points}, {"NUM_GAMES", entry->games}};
}

Variables championshipMatch(Call& call) {
    const Championship championship = namedChampionship(call);
    // Comes first, so that asking outside a window creates no entry.
    if (auto notice = closedNotice(championship, call.now))
        return std::move(*notice);
    // The app has no message of its own here for the daily limit; the one for the games limit comes nearest.
    Player player = call.player();
    // A barred caller is turned away before registeredEntry runs, so that no row is made.
    if (isBarred(player, call.now) || registeredEntry(call, player, championship).games >= Championship::kMaxGames)
        return {{"0", kLimitReached}};

    // The id is never 0, and by that takesGlove in Matching.cpp knows that these games take no
    // glove.
    const Terms terms{.seats = 2, .winScore = 1, .championship = championship.id()};
    const Table table = Table::seat(call, terms, player);
    if (!table.isNew())
        return seatFound(table);
    return {{"GAMEID", table.game().id}, {"dbURL", kDataUrl}};
}

} // namespace briscola::server
