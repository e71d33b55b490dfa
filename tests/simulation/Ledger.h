#pragma once

#include "server/storage/Database.h"

namespace briscola::simulation {

/// Works out every player's points, gloves and championship entries afresh from the stored games, and throws a
/// `Violation` where the server has kept another count.
void auditLedger(server::Database& database);

} // namespace briscola::simulation
