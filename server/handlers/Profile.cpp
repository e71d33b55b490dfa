/*
 * Creates players and keeps a daily tally of misconduct on the stored player. Creation passes the
 * sign-up limit, settles the id, stores the player and, unless it is a guest, enters the ladder.
 * The tally is written by one function and read by another, and both compare its day with the
 * current one, so a new day needs no separate reset.
 */
#include "server/handlers/Profile.h"

#include "server/handlers/SignUpLimit.h"
#include "server/storage/Standings.h"

namespace briscola::server {

namespace {

constexpr int kStartingPoints = 1300;
constexpr int kStartingGloves = 10;
/// Few enough for a client that keeps an id as a floating-point number.
constexpr int kIdDigits = 15;

constexpr int kDailyAbandonedGames = 6;
constexpr int kDailyAutomaticPlays = 101;

PlayerId unusedId(Transaction& sql, RandomSource& random) {
    PlayerId id = random.digits(kIdDigits);
    // An id already taken is drawn again, so the loop ends only on one for which this transaction
    // finds no player.
    while (findPlayer(sql, id))
        id = random.digits(kIdDigits);
    return id;
}

} // namespace

Player createPlayer(Transaction& sql, const Environment& environment, PlayerKind kind, std::string name, PlayerId id) {
    // Asked first, so that a refused client draws no id and stores no player.
    if (!takeSignUp(sql, environment.client, environment.options.signUpsPerHour, environment.now))
        throw Refusal(status::kTooMany, "too many new players from this address; try again later");
    const bool guest = kind == PlayerKind::Guest;
    Player player{.id = id.empty() ? unusedId(sql, environment.random) : std::move(id),
                  .kind = kind,
                  .name = std::move(name),
                  .points = kStartingPoints,
                  .gloves = guest ? 0 : kStartingGloves,
                  .deck = "N"};
    insertPlayer(sql, player, environment.now);
    if (!guest)
        enterLadder(sql, player);
    return player;
}

std::string pictureUrl(const Options& options, const PlayerId& id) {
    return options.publicUrl + "graph/" + id + "/picture?width=200";
}

void recordMisconduct(Call& call, const PlayerId& id, int abandonedGames, int automaticPlays) {
    auto player = findPlayer(call.sql, id);
    if (!player)
        return;
    if (const int today = dayNumber(dayOf(call.now)); player->conductDay != today) {
        player->conductDay = today;
        player->abandonedGames = 0;
        player->automaticPlays = 0;
    }
    // Capped at the very limit that isBarred tests with >=: 4 games and 3 more are kept as 6,
    // which still bars.
    player->abandonedGames = std::min(player->abandonedGames + abandonedGames, kDailyAbandonedGames);
    player->automaticPlays = std::min(player->automaticPlays + automaticPlays, kDailyAutomaticPlays);
    updatePlayer(call.sql, *player);
}

bool isBarred(const Player& player, Time now) {
    // The day is compared too, since old counts stay with the player until the next misconduct is
    // recorded.
    return (player.abandonedGames >= kDailyAbandonedGames || player.automaticPlays >= kDailyAutomaticPlays) &&
           player.conductDay == dayNumber(dayOf(now));
}

} // namespace briscola::server
