/*
 * Keeps the points of players on ladders that share one table, where a row is a ladder, a player
 * and a sum. Writes go through one upsert that adds to the row or creates it, and listings share
 * one SELECT whose ending sets range and order. Points descending, then id ascending, is the order
 * that paging and places must both follow.
 */
#include "server/storage/Standings.h"

#include <algorithm>

namespace briscola::server {

namespace {

constexpr LadderId kGeneralLadder = 0;

// The ladder is the first "?" here, so callers bind it before the arguments of `rest`.
std::string selectStandings(std::string_view rest) {
    return std::string(
               "SELECT p.id, p.name, l.points FROM ladders l JOIN players p ON p.id = l.player_id WHERE l.ladder = ? ")
        .append(rest);
}

void addToLadder(Transaction& sql, LadderId ladder, const PlayerId& player, int points) {
    sql.execute("INSERT INTO ladders VALUES (?, ?, ?)"
                " ON CONFLICT (ladder, player_id) DO UPDATE SET points = ladders.points + excluded.points",
                ladder, player, points);
}

} // namespace

LadderId ladderOf(Period period, Time time) {
    if (period == Period::General)
        return kGeneralLadder;
    // Dropping the day turns 20240517 into 202405; that Friday's week is 20240513. The differing
    // lengths keep months and weeks apart in one column.
    return period == Period::Month ? dayNumber(dayOf(time)) / 100 : dayNumber(mondayOf(dayOf(time)));
}

void enterLadder(Transaction& sql, const Player& player) {
    // This adds, so entering a player twice would double the points there.
    addToLadder(sql, kGeneralLadder, player.id, player.points);
}

void addPoints(Transaction& sql, const PlayerId& player, int points, Time time) {
    // One statement changes the points and tells the kind; an unknown id gives no row and reaches
    // no ladder.
    const auto kind =
        sql.row<PlayerKind>("UPDATE players SET points = points + ? WHERE id = ? RETURNING kind", points, player);
    if (!kind || *kind == PlayerKind::Guest)
        return;
    for (const Period period : {Period::General, Period::Month, Period::Week})
        addToLadder(sql, ladderOf(period, time), player, points);
}

std::vector<Standing> topStandings(Transaction& sql, LadderId ladder, int count) {
    return sql.rows<Standing>(selectStandings("ORDER BY l.points DESC, l.player_id LIMIT ?"), ladder, count);
}

std::vector<Standing> standingsAround(Transaction& sql, LadderId ladder, const PlayerId& player, int above, int count) {
    const auto points = sql.row<int>("SELECT points FROM ladders WHERE ladder = ? AND player_id = ?", ladder, player);
    if (!points)
        return {};
    // Walks the index outwards from the player, ties first. An OFFSET would walk all the way down from the top.
    std::vector<Standing> page;
    // `size` is the page's total length, not a number to add: with 3 rows present and a `count` of
    // 10, the limit is 7. So `above` must not exceed `count`.
    const auto fillTo = [&](int size, std::string_view range, const auto&... bounds) {
        const auto rows = sql.rows<Standing>(selectStandings(range), ladder, bounds..., size - std::ssize(page));
        page.insert(page.end(), rows.begin(), rows.end());
    };
    fillTo(above, "AND l.points = ? AND l.player_id < ? ORDER BY l.player_id DESC LIMIT ?", *points, player);
    fillTo(above, "AND l.points > ? ORDER BY l.points, l.player_id DESC LIMIT ?", *points);
    // Both queries so far ran upwards, nearest first.
    std::ranges::reverse(page);
    // `>=` brings in the player's own row.
    fillTo(count, "AND l.points = ? AND l.player_id >= ? ORDER BY l.player_id LIMIT ?", *points, player);
    fillTo(count, "AND l.points < ? ORDER BY l.points DESC, l.player_id LIMIT ?", *points);
    return page;
}

std::optional<int> placeOf(Transaction& sql, LadderId ladder, const PlayerId& player) {
    // With 50, 30 and 30 points, the later id of the tied pair gets 1 + 1 + 1 = 3.
    return sql.row<int>("SELECT 1 + (SELECT COUNT(*) FROM ladders WHERE ladder = me.ladder AND points > me.points)"
                        " + (SELECT COUNT(*) FROM ladders WHERE ladder = me.ladder AND points = me.points"
                        " AND player_id < me.player_id) FROM ladders me WHERE me.ladder = ? AND me.player_id = ?",
                        ladder, player);
}

std::optional<Standing> standingOf(Transaction& sql, LadderId ladder, const PlayerId& player) {
    // The ladder is matched in the join, since a WHERE would drop players without a row.
    return sql.row<Standing>(
        "SELECT p.id, p.name, COALESCE(l.points, 0) FROM players p"
        " LEFT JOIN ladders l ON l.ladder = ? AND l.player_id = p.id WHERE p.id = ? AND p.kind <> ?",
        ladder, player, PlayerKind::Guest);
}

} // namespace briscola::server
