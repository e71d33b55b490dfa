#include "server/handlers/Handlers.h"

#include "server/handlers/Replies.h"

namespace briscola::server {

namespace {

/// The table at which the caller holds the seat to be left. When there is none the request still gets a proper reply:
/// the seat may have been freed for silence, and the app lets go of its table only when it is answered.
std::optional<Table> tableToLeave(Call& call) {
    const Seat seat = call.arguments.integer("PPOS", 1, kMaxSeats);
    auto table = Table::find(call, call.arguments.gameId("GAMEID"));
    return table && table->mine().seat == seat ? std::move(table) : std::nullopt;
}

} // namespace

Variables keepAlive(Call& call) {
    Table table = Table::atSeat(call, "PLAYERPOS");
    // A loser stays silent in the record, so that both winners of a 2 vs 2 game come to see the forfeit.
    if (table.lostByForfeit())
        return {{"-4", 1}};
    table.markPresent();

    Variables reply{{"-1", utcStamp(call.now)}};
    for (const Sitter& sitter : table.sitters()) {
        reply.set(std::to_string(sitter.seat - 1), utcStamp(table.signOfLife(sitter)));
        reply.set(std::to_string(sitter.seat - 1 + kMaxSeats), sitter.left ? 1 : 0);
    }
    if (call.arguments["SYNCUSER"].flag()) {
        reply.set("SYNC", 1);
        describeSeats(reply, call, table, "p");
    }
    return reply;
}

Variables leaveTable(Call& call) {
    auto table = tableToLeave(call);
    if (!table)
        return declined();
    table->leave();
    return done();
}

Variables leaveChampionshipTable(Call& call) {
    constexpr int kLeft = 1;
    constexpr int kMustAbandon = 99;

    auto table = tableToLeave(call);
    if (table && table->game().state == GameState::Playing)
        return {{"0", kMustAbandon}};
    if (!table || table->game().state != GameState::Waiting)
        return {{"-1", 0}};
    table->leave();
    return {{"0", kLeft}};
}

Variables abandonGame(Call& call) {
    Table::atSeat(call, "PLAYERPOS").leave();
    return done();
}

} // namespace briscola::server
