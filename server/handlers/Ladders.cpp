/*
 * Builds the ranking pages: the ladders of a period, with their top, surroundings and friends
 * views, and the championship's partial, final and personal histories. Queries deliver the rows in
 * order, except for the friends view, which is sorted here. Places are mostly not read from the
 * rows but counted on from the number of rows skipped, so that number must match the offset of the
 * query.
 */
#include "server/handlers/Handlers.h"

#include "common/Text.h"
#include "server/core/Names.h"
#include "server/handlers/Profile.h"
#include "server/storage/Entries.h"

#include <algorithm>
#include <set>

namespace briscola::server {

namespace {

constexpr int kPageSize = 20;
// Used by the query around the caller and by rowsBefore; the two must agree or the places shown
// are wrong.
constexpr int kRowsAboveCaller = 3;
constexpr std::size_t kMaxFriends = 1000;

/// How many rows come before the page that shows `place` near its top. Place 0, which is none, gives the first page.
int rowsBefore(int place) {
    // Place 10 gives 6, so the page starts at place 7 with three rows above the caller; place 2
    // would give -2 and is held at 0.
    return std::max(0, place - 1 - kRowsAboveCaller);
}

Variables ladderPage(const Call& call, const std::vector<Standing>& rows, int skipped) {
    Variables reply;
    int place = skipped;
    for (const Standing& row : rows) {
        // The same address fills two columns of the row.
        const std::string picture = pictureUrl(call.options, row.player);
        addRow(reply, {shownName(row.name), picture, picture, row.player, row.points, ++place, 0});
    }
    return orNoRows(std::move(reply));
}

std::set<PlayerId> callerAndFriends(const Call& call) {
    // A set, so a friend listed twice, or the caller among the friends, yields one row.
    std::set<PlayerId> ids{call.caller};
    for (const std::string& id : split(call.arguments["friendlist"].text(), ',')) {
        if (isPlayerId(id))
            ids.insert(id);
        else if (!id.empty())
            throw Refusal(status::kMalformed, "friendlist is not a list of ids");
    }
    // The count includes the caller. It bounds friendsLadder, which runs one query for each id.
    if (ids.size() > kMaxFriends)
        throw Refusal(status::kTooLarge, "friendlist is too long");
    return ids;
}

Variables rankingReply(const std::vector<Entry>& entries, int skipped) {
    Variables reply;
    int place = skipped;
    for (const Entry& entry : entries)
        addRow(reply, {shownName(entry.name), entry.player, entry.points, ++place, localText(entry.registeredAt)});
    return orNoRows(std::move(reply));
}

} // namespace

Variables topOfLadder(Call& call, Period period) {
    return ladderPage(call, topStandings(call.sql, ladderOf(period, call.now), kPageSize), 0);
}

Variables ladderAroundCaller(Call& call, Period period) {
    const LadderId ladder = ladderOf(period, call.now);
    const auto place = placeOf(call.sql, ladder, call.caller);
    // A caller who is not on the ladder sees its first page instead.
    if (!place)
        return topOfLadder(call, period);
    return ladderPage(call, standingsAround(call.sql, ladder, call.caller, kRowsAboveCaller, kPageSize),
                      rowsBefore(*place));
}

Variables friendsLadder(Call& call, Period period) {
    const LadderId ladder = ladderOf(period, call.now);
    std::vector<Standing> rows;
    for (const PlayerId& id : callerAndFriends(call)) {
        if (auto standing = standingOf(call.sql, ladder, id))
            rows.push_back(std::move(*standing));
    }
    // Equal points keep the ascending id order of the set, so ties do not change places between
    // requests. They still get different places.
    std::ranges::stable_sort(rows, std::greater(), &Standing::points);

    Variables reply;
    int place = 0;
    for (const Standing& row : rows) {
        const std::string picture = pictureUrl(call.options, row.player);
        addRow(reply, {shownName(row.name), picture, picture, row.player, row.points, ++place, /*vote*/ 0, 0});
    }
    return orNoRows(std::move(reply));
}

Variables votesReceived(Call& /*call*/) {
    return orNoRows({});
}

Variables partialRanking(Call& call) {
    // The app works out the places itself, so it needs everybody.
    return rankingReply(currentRanking(call.sql, Championship::ofWeek(call.now).id()), 0);
}

std::string partialRankingVersion(Call& call) {
    const int championship = Championship::ofWeek(call.now).id();
    // The id is part of the version, so a new week changes it even if the rest happens to be
    // equal.
    return std::to_string(championship) + ' ' + rankingVersion(call.sql, championship);
}

Variables officialRanking(Call& call) {
    const Championship current = Championship::ofWeek(call.now);
    // Until the current championship reaches its closing time, the final ranking shown is that of
    // the one before.
    const int id = (call.now >= current.closing() ? current : current.previous()).id();
    const bool aroundCaller = call.arguments.integer("miapos", 0, 1) == 1;
    // A caller without an entry counts as place 0 and gets the first page.
    const int skipped = aroundCaller ? rowsBefore(findEntry(call.sql, id, call.caller).value_or(Entry{}).place) : 0;
    return rankingReply(finalRanking(call.sql, id, skipped, kPageSize), skipped);
}

Variables championshipHistory(Call& call) {
    Variables reply;
    for (const Entry& entry : palmares(call.sql, call.caller)) {
        // An entry whose id yields no championship has no start date to show and is left out.
        if (const auto championship = Championship::withId(entry.championship))
            addRow(reply, {localText(championship->start()), entry.place, entry.points});
    }
    return orNoRows(std::move(reply));
}

} // namespace briscola::server
