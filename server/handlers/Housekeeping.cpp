#include "server/handlers/Housekeeping.h"

#include "server/handlers/Table.h"
#include "server/storage/Entries.h"
#include "server/storage/Messages.h"
#include "server/storage/SignUps.h"

namespace briscola::server {

namespace chrono = std::chrono;

namespace {

/// Well beyond the three keep-alives after which the app gives up, so that a restart of the server ends no game.
constexpr chrono::minutes kDesertedAfter(5);
constexpr chrono::weeks kRetention(1);
/// A running app renews its sign-in every day.
constexpr chrono::days kSignInLifetime(90);

} // namespace

void keepHouse(Transaction& sql, Time last, Time now) {
    freeWaitingSeatsUnseenSince(sql, now - kSilenceLimit);
    closeDueChampionships(sql, now);
    if (chrono::floor<chrono::minutes>(last) == chrono::floor<chrono::minutes>(now))
        return;
    desertGamesUnseenSince(sql, now - kDesertedAfter);
    dropGuestsUnseenSince(sql, now - kRetention);
    dropHandsBefore(sql, now - kRetention);
    dropMessagesBefore(sql, now - kRetention);
    dropSignInsBefore(sql, now - kSignInLifetime);
    dropSignUpAllowancesFullBy(sql, now);
}

} // namespace briscola::server
