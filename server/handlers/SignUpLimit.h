#pragma once

#include "server/storage/Transaction.h"

namespace briscola::server {

/// Whether `address` may make one more account or guest at `now`, which `sql` then counts. Each client address may
/// make up to `perHour` in any hour, all at once if it likes, and 0 lets everybody make any number. The addresses of
/// one IPv6 network of 64 bits count as one, since a single machine may hold them all. An empty address, of a request
/// made in process, always may. The count is kept in the database, so that it is one for every process, and one for
/// each sign-up however often its transaction is undone and run again.
bool takeSignUp(Transaction& sql, const std::string& address, int perHour, Time now);

} // namespace briscola::server
