#pragma once

#include "server/core/Calendar.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace briscola::server {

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

} // namespace briscola::server
