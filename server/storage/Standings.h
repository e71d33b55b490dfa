#pragma once

#include "server/storage/Players.h"

namespace briscola::server {

enum class Period { General, Month, Week };

/// Names one ladder: 0 the general one, YYYYMM a month's, and its Monday as YYYYMMDD a week's.
using LadderId = int;

LadderId ladderOf(Period period, Time time);

struct Standing {
    PlayerId player;
    std::string name;
    int points = 0;

    auto columns() { return std::tie(player, name, points); }
};

/// Puts a new player on the general ladder.
void enterLadder(Transaction& sql, const Player& player);
/// Changes the player's points and, unless it is a guest, the three ladders of that moment.
void addPoints(Transaction& sql, const PlayerId& player, int points, Time time);

/// The best `count`. Equal points are ordered by id.
std::vector<Standing> topStandings(Transaction& sql, LadderId ladder, int count);
/// `count` standings in that order, from `above` places above the player. Empty for one who is not on that ladder.
std::vector<Standing> standingsAround(Transaction& sql, LadderId ladder, const PlayerId& player, int above, int count);
/// From 1; nothing for a player who is not on that ladder.
std::optional<int> placeOf(Transaction& sql, LadderId ladder, const PlayerId& player);
/// With 0 points for a player who has not played in the period; nothing for a guest or an unknown id.
std::optional<Standing> standingOf(Transaction& sql, LadderId ladder, const PlayerId& player);

} // namespace briscola::server
