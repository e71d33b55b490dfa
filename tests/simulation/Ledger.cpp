#include "Ledger.h"

#include "Scene.h"

#include <array>

namespace briscola::simulation {

namespace {

/// Every seat of a game that has started, with its outcome. States: 2 played out, 3 forfeited. Of the two losers of a
/// forfeit, one who has not left may or may not have been silent, and the tables do not say.
constexpr std::string_view kOutcomes = R"(
WITH outcomes AS (
    SELECT player_id, championship, 2 + 2 * glove AS stake,
           state IN (2, 3) AND winner = 2 - seat % 2 AS won,
           state IN (2, 3) AND winner <> 2 - seat % 2 AS lost,
           state = 3 AND seats = 4 AND NOT has_left AS may_be_spared
    FROM seats JOIN games ON id = game_id WHERE state <> 0)
)";

/// Each query finds the players for whom the rule is broken.
struct Rule {
    std::string_view name;
    std::string_view offenders;
};

constexpr auto kRules = std::to_array<Rule>({
    {"points are 1300, each game's stake once, and each closed championship's credit once", R"(
        SELECT id FROM players LEFT JOIN (
            SELECT player_id, SUM(stake * (won - lost)) AS least, SUM(stake * (lost AND may_be_spared)) AS spared
            FROM outcomes WHERE championship = 0 GROUP BY player_id) ON player_id = id
        WHERE points - 1300 - COALESCE(least, 0)
              - (SELECT 2 * TOTAL(e.points) FROM entries e WHERE e.player_id = id AND place > 0)
              NOT BETWEEN 0 AND COALESCE(spared, 0))"},
    {"the general ladder shows the player's points", R"(
        SELECT id FROM players p JOIN ladders l ON player_id = id AND ladder = 0 WHERE l.points <> p.points)"},
    {"the weekly ladders add up to the player's gain", R"(
        SELECT id FROM players p WHERE kind = 0
        AND p.points - 1300 <> (SELECT TOTAL(l.points) FROM ladders l WHERE player_id = id AND ladder > 999999))"},
    {"a championship entry counts each game once", R"(
        SELECT player_id FROM entries e WHERE games <>
            (SELECT COUNT(*) FROM outcomes o WHERE o.player_id = e.player_id AND o.championship = e.championship))"},
    {"a championship entry counts each win once, unless it came after the closing", R"(
        SELECT player_id FROM entries e WHERE
            (SELECT 2 * TOTAL(won) FROM outcomes o WHERE o.player_id = e.player_id AND o.championship = e.championship)
            - points NOT BETWEEN 0 AND 2 * (place > 0))"},
    {"every glove at stake is paid for", R"(
        SELECT id FROM players WHERE gloves < 0
        OR gloves + (SELECT TOTAL(glove) FROM seats WHERE player_id = id) > 10 * (kind = 0))"},
});

} // namespace

void auditLedger(server::Database& database) {
    database.transact(server::Access::Read, [](server::Transaction& sql) {
        for (const Rule& rule : kRules) {
            if (const auto player = sql.row<std::string>(std::string(kOutcomes).append(rule.offenders)))
                throw Violation("not true of player " + *player + ": " + std::string(rule.name));
        }
    });
}

} // namespace briscola::simulation
