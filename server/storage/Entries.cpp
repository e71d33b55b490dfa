/*
 * Keeps players' entries in championships, in the caller's transaction. While a championship is
 * open its entries have place 0, gather points and games, and are sorted afresh at each read.
 * Closing writes that order into `place`, by which the final ranking and the palmares then select
 * and sort.
 */
#include "server/storage/Entries.h"

#include "server/storage/Standings.h"

namespace briscola::server {

namespace {

// `condition` is SQL text that may run on into ORDER BY and LIMIT. The columns stand in the order
// of `Entry::columns()` and must change with it.
std::string selectEntries(std::string_view condition) {
    return std::string("SELECT e.championship, e.player_id, p.name, e.points, e.games, e.place, e.registered_at"
                       " FROM entries e JOIN players p ON p.id = e.player_id WHERE ")
        .append(condition);
}

struct DueChampionship {
    int id = 0;
    Time closesAt;

    auto columns() { return std::tie(id, closesAt); }
};

} // namespace

void insertEntry(Transaction& sql, const Championship& championship, const PlayerId& player, Time now) {
    sql.execute("INSERT INTO championships VALUES (?, ?, 0) ON CONFLICT (id) DO NOTHING", championship.id(),
                championship.closing());
    // `registration`, which breaks ties in `currentRanking`, is left for the database to fill.
    sql.execute("INSERT INTO entries (championship, player_id, points, games, place, registered_at)"
                " VALUES (?, ?, 0, 0, 0, ?)",
                championship.id(), player, now);
}

std::optional<Entry> findEntry(Transaction& sql, int championship, const PlayerId& player) {
    return sql.row<Entry>(selectEntries("e.championship = ? AND e.player_id = ?"), championship, player);
}

std::int64_t countEntries(Transaction& sql, int championship) {
    return sql.number("SELECT COUNT(*) FROM entries WHERE championship = ?", championship);
}

void addToEntry(Transaction& sql, int championship, const PlayerId& player, int points, int games) {
    sql.execute("UPDATE entries SET points = points + ?, games = games + ?"
                " WHERE championship = ? AND player_id = ? AND place = 0",
                points, games, championship, player);
}

std::vector<Entry> currentRanking(Transaction& sql, int championship) {
    return sql.rows<Entry>(selectEntries("e.championship = ? ORDER BY e.points DESC, e.registration"), championship);
}

std::string rankingVersion(Transaction& sql, int championship) {
    struct Totals {
        std::string entries, points, games;

        auto columns() { return std::tie(entries, points, games); }
    };
    const auto totals = sql.row<Totals>(
        "SELECT COUNT(*), COALESCE(SUM(points), 0), COALESCE(SUM(games), 0) FROM entries WHERE championship = ?",
        championship);
    // Three entries with 40 points in 5 games give "3 40 5". The spaces keep 1 and 23 apart from
    // 12 and 3.
    return totals ? totals->entries + ' ' + totals->points + ' ' + totals->games : "";
}

std::vector<Entry> finalRanking(Transaction& sql, int championship, int skipped, int count) {
    // Skipping 10 and taking 5 gives places 11 to 15.
    return sql.rows<Entry>(selectEntries("e.championship = ? AND e.place > ? ORDER BY e.place LIMIT ?"), championship,
                           skipped, count);
}

std::vector<Entry> palmares(Transaction& sql, const PlayerId& player) {
    return sql.rows<Entry>(selectEntries("e.player_id = ? AND e.place > 0 ORDER BY e.championship DESC"), player);
}

void closeDueChampionships(Transaction& sql, Time now) {
    // One statement both marks and picks the championships, so a later run does not find them
    // again and credit their points twice.
    for (const auto& due : sql.rows<DueChampionship>(
             "UPDATE championships SET closed = 1 WHERE closed = 0 AND closes_at <= ? RETURNING id, closes_at", now)) {
        int place = 0;
        // Equal points still get places of their own: 30, 30 and 10 become places 1, 2 and 3.
        for (const Entry& entry : currentRanking(sql, due.id)) {
            sql.execute("UPDATE entries SET place = ? WHERE championship = ? AND player_id = ?", ++place, due.id,
                        entry.player);
            // Dated at the closing, so that the points fall into the right week and month however late this runs.
            if (entry.points > 0)
                addPoints(sql, entry.player, entry.points * Championship::kPointsFactor, due.closesAt);
        }
    }
}

} // namespace briscola::server
