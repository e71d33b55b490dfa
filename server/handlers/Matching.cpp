#include "server/handlers/Handlers.h"

#include "server/handlers/Profile.h"
#include "server/handlers/Replies.h"

namespace briscola::server {

namespace {

constexpr int kMaxWinScore = 3;
constexpr int kBarred = 2;

Terms quickTerms(const Call& call, int seats) {
    return {.seats = seats, .winScore = call.arguments.integer("ws", 1, kMaxWinScore)};
}

/// The app pays as soon as it hears of its seat. A later payment would be a bet on a game already half seen.
bool takesGlove(const Table& table, Time now) {
    const Game& game = table.game();
    return game.terms.championship == 0 && (game.state == GameState::Waiting || game.state == GameState::Playing) &&
           now - table.mine().takenAt <= kSilenceLimit;
}

} // namespace

Variables quickMatch(Call& call, int seats) {
    const Terms terms = quickTerms(call, seats);
    Player player = call.player();
    player.mayPayGlove = true;
    updatePlayer(call.sql, player);
    if (isBarred(player, call.now))
        return {{"0", kBarred}, {"AUTHOK", kBarred}};
    // Opened now, not when the app comes back to create it, so that the very next player already finds it.
    Table table = Table::seat(call, terms, player);
    if (!table.isNew())
        return seatFound(table);
    table.setReserved(true);
    return {{"0", 0}, {"5", gameType(seats)}};
}

Variables createGame(Call& call) {
    const Terms terms = quickTerms(call, seatsOf(call.arguments.integer("gtype", 1, gameType(kMaxSeats))));
    if (call.arguments["isPassword"].flag())
        throw Refusal(status::kMalformed, "there are no games with a password");
    Player player = call.player();
    if (isBarred(player, call.now))
        return {{"AUTHOK", kBarred}};

    auto table = Table::find(call, player.lastGame);
    if (table && table->mine().reserved && table->game().terms == terms)
        table->setReserved(false);
    else
        table = Table::open(call, terms, player);
    return {{"@AUTHOK", 1}, {"@ID", table->game().id}, {"dbURL", kDataUrl}};
}

Variables spendGlove(Call& call) {
    Player player = call.player();
    auto table = Table::find(call, player.lastGame);
    const bool staked = table && takesGlove(*table, call.now);
    // A payment names no game, so this is all that tells a repeated one from a new one.
    if (!player.mayPayGlove || (staked && table->mine().glove))
        return done();
    if (player.gloves == 0)
        return declined();

    // The app counts the glove as spent even when it got no seat, so the server does too.
    --player.gloves;
    player.mayPayGlove = false;
    updatePlayer(call.sql, player);
    if (staked)
        table->putGlove();
    return done();
}

} // namespace briscola::server
