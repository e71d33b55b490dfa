#include "server/handlers/Handlers.h"

#include "server/handlers/Profile.h"
#include "server/handlers/Table.h"

// The stored moves decide every hand and game, so what the app reports about them is only acknowledged.
namespace briscola::server {

Variables reportGameOver(Call& call) {
    if (!call.arguments["VTAV"].flag())
        return confirmReport(call);
    return Table::atSeat(call, "POS").claim() ? done() : declined();
}

Variables confirmReport(Call& call) {
    Table::named(call);
    return done();
}

Variables acknowledge(Call& /*call*/) {
    return done();
}

Variables countAutomaticPlays(Call& call) {
    constexpr int kMostCardsOfOneSeat = kDeckSize / kTeams;
    recordMisconduct(call, call.caller, /*abandonedGames=*/0,
                     call.arguments.integer("numtimer", 1, kMostCardsOfOneSeat));
    return done();
}

} // namespace briscola::server
