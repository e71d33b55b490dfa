#include "server/handlers/SignUpLimit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <span>

namespace briscola::server {

namespace {

/// A full bucket is no different from none, so past this many addresses the full ones are forgotten.
constexpr std::size_t kAddressesKept = 10000;
constexpr int kNetworkBytes = 8;

/// What the addresses of one client have in common.
std::string clientKey(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
        return address;
    constexpr std::array<unsigned char, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::ranges::equal(std::span(bytes).first(kMappedPrefix.size()), kMappedPrefix))
        return address.substr(address.rfind(':') + 1);
    return "v6:" + std::string(bytes.begin(), bytes.begin() + kNetworkBytes);
}

} // namespace

bool SignUpLimit::take(const std::string& address, Time now) {
    if (_perHour == 0 || address.empty())
        return true;
    const std::scoped_lock lock(_mutex);
    if (_buckets.size() > kAddressesKept) {
        std::erase_if(_buckets, [&](const auto& entry) { return leftIn(entry.second, now) >= _perHour; });
    }
    const auto [bucket, added] = _buckets.try_emplace(clientKey(address), Bucket{.left = 0, .filledAt = now});
    Bucket& mine = bucket->second;
    mine.left = added ? _perHour : leftIn(mine, now);
    mine.filledAt = now;
    if (mine.left < 1)
        return false;
    mine.left -= 1;
    return true;
}

double SignUpLimit::leftIn(const Bucket& bucket, Time now) const {
    constexpr double kSecondsPerHour = 3600;
    const auto seconds = std::max<std::int64_t>(0, (now - bucket.filledAt).count());
    return std::min<double>(_perHour, bucket.left + static_cast<double>(seconds) * _perHour / kSecondsPerHour);
}

} // namespace briscola::server
