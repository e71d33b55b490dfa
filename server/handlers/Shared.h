#pragma once

#include "server/core/Calendar.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace briscola::server {

/// Replies that are the same for everybody who may ask, each kept in its latest version, so that one that is costly to
/// build is built once for each change however many ask for it. Any thread may call this.
class SharedReplies {
public:
    /// The reply to `request` in `version`: the one kept if it is of that version, or else what `build` makes, which is
    /// then kept. One build of each request runs at a time, and whoever asks for that request meanwhile waits for it;
    /// the other requests do not.
    std::shared_ptr<const std::string> get(std::string_view request, const std::string& version,
                                           const std::function<std::string()>& build);

private:
    struct Kept {
        /// Held while the reply is looked at or built.
        std::mutex building;
        std::string version;
        std::shared_ptr<const std::string> reply;
    };

    /// Guards the map alone. Its entries stay where they are, so each is used under its own lock.
    std::mutex _mutex;
    std::map<std::string, Kept, std::less<>> _kept;
};

/// Lets each client address make up to `perHour` accounts and guests in any hour, all at once if it likes. The
/// addresses of one IPv6 network of 64 bits count as one, since a single machine may hold them all. Any thread may
/// call this.
class SignUpLimit {
public:
    /// 0 lets everybody make any number.
    explicit SignUpLimit(int perHour) : _perHour(perHour) {}

    /// Whether `address` may make one more at `now`, which is then counted. An empty address, of a request made in
    /// process, always may.
    bool take(const std::string& address, Time now);

private:
    struct Bucket {
        double left = 0;
        Time filledAt;
    };

    double leftIn(const Bucket& bucket, Time now) const;

    int _perHour;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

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
