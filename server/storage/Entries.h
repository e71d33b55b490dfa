#pragma once

#include "server/core/Championship.h"
#include "server/storage/Players.h"

namespace briscola::server {

/// A player's part in one championship.
struct Entry {
    int championship = 0;
    PlayerId player;
    std::string name;
    int points = 0;
    int games = 0;
    int place = 0; ///< 0 until the championship is closed.
    Time registeredAt;

    auto columns() { return std::tie(championship, player, name, points, games, place, registeredAt); }
};

void insertEntry(Transaction& sql, const Championship& championship, const PlayerId& player, Time now);
std::optional<Entry> findEntry(Transaction& sql, int championship, const PlayerId& player);
std::int64_t countEntries(Transaction& sql, int championship);
/// Does nothing once the championship is closed.
void addToEntry(Transaction& sql, int championship, const PlayerId& player, int points, int games);

/// Everybody, best first; of equal points the earlier registration.
std::vector<Entry> currentRanking(Transaction& sql, int championship);
/// Changes whenever `currentRanking` does, since entries are only ever added to, in number, points or games.
std::string rankingVersion(Transaction& sql, int championship);
/// `count` entries of a closed championship, after skipping the best `skipped`.
std::vector<Entry> finalRanking(Transaction& sql, int championship, int skipped, int count);
/// The player's entries in closed championships, newest first.
std::vector<Entry> palmares(Transaction& sql, const PlayerId& player);

/// Fixes the ranking of every championship whose time has come and credits its points to the ladders, once.
void closeDueChampionships(Transaction& sql, Time now);

} // namespace briscola::server
