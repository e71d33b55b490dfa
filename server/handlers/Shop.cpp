#include "server/handlers/Handlers.h"

#include "common/GloveOffers.h"

#include <algorithm>
#include <limits>

namespace briscola::server {

Variables buyGloves(Call& call) {
    constexpr int kMost = std::numeric_limits<int>::max();
    const GloveOffer offer{call.arguments.integer("NUMGUANTI", 1, kMost), call.arguments.integer("CREDITI", 0, kMost)};
    Player player = call.player();
    // The free glove is no offer either: it would need a video reward, and none is ever recorded.
    if (std::ranges::find(kGloveOffers, offer) == kGloveOffers.end() || player.coins < offer.coins)
        return {{"result", 0}};

    player.coins -= offer.coins;
    player.gloves += offer.gloves;
    updatePlayer(call.sql, player);
    return {{"result", 1}};
}

Variables countVideoRewards(Call& /*call*/) {
    return {{"count", 0}};
}

} // namespace briscola::server
