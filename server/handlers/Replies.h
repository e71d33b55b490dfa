#pragma once

#include "server/handlers/Table.h"

namespace briscola::server {

/// The app hands a game's data URL back with some requests. All games are in one database, so it names nothing.
inline constexpr std::string_view kDataUrl = "main";

/// The reply that sends the caller to a seat at a table that was waiting.
Variables seatFound(const Table& table);

/// Adds who sits in each seat. The keys of name and picture begin with `prefix`, which differs between the requests.
void describeSeats(Variables& reply, const Call& call, const Table& table, const std::string& prefix);

} // namespace briscola::server
