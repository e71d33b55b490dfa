/*
 * Keeps one row per client in `sign_ups`, read, overwritten and purged within the caller's
 * transaction, with moments as whole microseconds since 1970.
 */
#include "server/storage/SignUps.h"

namespace briscola::server {

namespace {

std::int64_t microsecondsOf(MicroTime time) {
    return time.time_since_epoch().count();
}

} // namespace

std::optional<MicroTime> signUpAllowanceFullAt(Transaction& sql, std::string_view client) {
    const auto fullAt = sql.row<std::int64_t>("SELECT full_at FROM sign_ups WHERE client = ?", client);
    return fullAt ? std::optional(MicroTime(std::chrono::microseconds(*fullAt))) : std::nullopt;
}

void setSignUpAllowanceFullAt(Transaction& sql, std::string_view client, MicroTime fullAt) {
    // The conflict clause needs `client` as primary key; a later call replaces the moment, even
    // with an earlier one.
    sql.execute("INSERT INTO sign_ups VALUES (?, ?) ON CONFLICT (client) DO UPDATE SET full_at = excluded.full_at",
                client, microsecondsOf(fullAt));
}

void dropSignUpAllowancesFullBy(Transaction& sql, Time time) {
    // A row whose `full_at` equals `time` goes too.
    sql.execute("DELETE FROM sign_ups WHERE full_at <= ?", microsecondsOf(time));
}

} // namespace briscola::server
