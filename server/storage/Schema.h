#pragma once

#include "server/storage/Transaction.h"

namespace briscola::server {

/// Creates the tables or brings them up to date. Throws `StorageError` for a schema newer than this program.
void migrate(Transaction& sql, Engine engine);

} // namespace briscola::server
