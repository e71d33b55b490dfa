/*
 * Creates accounts one by one and credits each with fewer points than the one before, in a write
 * transaction of its own.
 */
#include "support/world/Ladder.h"

#include "server/storage/Database.h"
#include "server/storage/Standings.h"

namespace briscola::test {

std::vector<std::string> fillLadders(World& world, int count) {
    std::vector<std::string> ids;
    for (int place = 1; place <= count; ++place) {
        ids.push_back(world.server().account("Giocatore " + std::to_string(place)).id());
        world.server().service().database().transact(server::Access::Write, [&](server::Transaction& sql) {
            // With a count of 3 the accounts get 6, 4 and 2 points, so even the last has some.
            server::addPoints(sql, ids.back(), 2 * (count + 1 - place),
                              std::chrono::floor<std::chrono::seconds>(now()));
        });
    }
    return ids;
}

} // namespace briscola::test
