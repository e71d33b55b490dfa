#include "server/storage/Standings.h"

namespace briscola::server {

namespace {

constexpr LadderId kGeneralLadder = 0;

void addToLadder(Transaction& sql, LadderId ladder, const PlayerId& player, int points) {
    sql.execute("INSERT INTO ladders VALUES (?, ?, ?)"
                " ON CONFLICT (ladder, player_id) DO UPDATE SET points = ladders.points + excluded.points",
                ladder, player, points);
}

} // namespace

LadderId ladderOf(Period period, Time time) {
    if (period == Period::General)
        return kGeneralLadder;
    return period == Period::Month ? dayNumber(dayOf(time)) / 100 : dayNumber(mondayOf(dayOf(time)));
}

void enterLadder(Transaction& sql, const Player& player) {
    addToLadder(sql, kGeneralLadder, player.id, player.points);
}

void addPoints(Transaction& sql, const PlayerId& player, int points, Time time) {
    const auto kind =
        sql.row<PlayerKind>("UPDATE players SET points = points + ? WHERE id = ? RETURNING kind", points, player);
    if (!kind || *kind == PlayerKind::Guest)
        return;
    for (const Period period : {Period::General, Period::Month, Period::Week})
        addToLadder(sql, ladderOf(period, time), player, points);
}

std::vector<Standing> standings(Transaction& sql, LadderId ladder, int skipped, int count) {
    // The inner query skips along the index alone; only the rows that are kept look up a name.
    return sql.rows<Standing>("SELECT p.id, p.name, l.points FROM (SELECT player_id, points FROM ladders"
                              " WHERE ladder = ? ORDER BY points DESC, player_id LIMIT ? OFFSET ?) l"
                              " JOIN players p ON p.id = l.player_id ORDER BY l.points DESC, l.player_id",
                              ladder, count, skipped);
}

std::optional<int> placeOf(Transaction& sql, LadderId ladder, const PlayerId& player) {
    return sql.row<int>("SELECT 1 + (SELECT COUNT(*) FROM ladders WHERE ladder = me.ladder AND points > me.points)"
                        " + (SELECT COUNT(*) FROM ladders WHERE ladder = me.ladder AND points = me.points"
                        " AND player_id < me.player_id) FROM ladders me WHERE me.ladder = ? AND me.player_id = ?",
                        ladder, player);
}

std::optional<Standing> standingOf(Transaction& sql, LadderId ladder, const PlayerId& player) {
    return sql.row<Standing>(
        "SELECT p.id, p.name, COALESCE(l.points, 0) FROM players p"
        " LEFT JOIN ladders l ON l.ladder = ? AND l.player_id = p.id WHERE p.id = ? AND p.kind <> ?",
        ladder, player, PlayerKind::Guest);
}

} // namespace briscola::server
