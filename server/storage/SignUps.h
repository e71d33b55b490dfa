#pragma once

#include "server/storage/Transaction.h"

namespace briscola::server {

using MicroTime = std::chrono::sys_time<std::chrono::microseconds>;

/// The moment at which the allowance of sign-ups of `client` is whole again, as last counted, which may have passed;
/// nothing for a client who has not signed up lately.
std::optional<MicroTime> signUpAllowanceFullAt(Transaction& sql, std::string_view client);
void setSignUpAllowanceFullAt(Transaction& sql, std::string_view client, MicroTime fullAt);
/// Forgets the clients whose allowance is whole by `time`, who are then as those who never signed up.
void dropSignUpAllowancesFullBy(Transaction& sql, Time time);

} // namespace briscola::server
