#pragma once

#include "server/storage/Transaction.h"

namespace briscola::server {

/// Does what has fallen due by `now`. The chores that are not urgent run only if `last` was in another minute.
void keepHouse(Transaction& sql, Time last, Time now);

} // namespace briscola::server
