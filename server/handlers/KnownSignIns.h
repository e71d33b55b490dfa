#pragma once

#include "server/core/Calendar.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace briscola::server {

/// Whom each sign-in seen lately belongs to, so that most requests need not ask the database. A sign-in never passes
/// to another player and is dropped only after long disuse, so one found in the database is taken as it stands for a
/// minute. Kept by the cookie's hash, so that no cookie stays in memory. Any thread may call this.
class KnownSignIns {
public:
    /// Whom `cookie` signed in as, if that was found in the database within the last minute before `now`.
    std::optional<std::string> find(std::string_view cookie, Time now);
    /// That the database says at `now` that `cookie` signs `player` in.
    void remember(std::string_view cookie, std::string player, Time now);

private:
    struct Known {
        std::string player;
        Time foundAt;
    };

    std::mutex _mutex;
    std::unordered_map<std::string, Known> _known;
};

} // namespace briscola::server
