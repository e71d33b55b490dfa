#pragma once

#include "server/handlers/Call.h"

namespace briscola::server {

/// Stores a new player with what a beginner owns. Without an `id` an unused one is drawn. Refuses a client that has
/// made too many players lately.
Player createPlayer(Transaction& sql, const Environment& environment, PlayerKind kind, std::string name,
                    PlayerId id = {});

/// The player's avatar. There is no profile page, so this is the profile address too.
std::string pictureUrl(const Options& options, const PlayerId& id);

/// Adds to the player's counts of today.
void recordMisconduct(Call& call, const PlayerId& id, int abandonedGames, int automaticPlays);
/// Whether today's counts have closed matching for the player.
bool isBarred(const Player& player, Time now);

} // namespace briscola::server
