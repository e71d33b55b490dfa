#include "server/handlers/Shared.h"

#include "server/core/Random.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <span>

namespace briscola::server {

namespace {

/// A full bucket is no different from none, so past this many addresses the full ones are forgotten.
constexpr std::size_t kAddressesKept = 10000;
constexpr std::chrono::minutes kSignInKept(1);
/// Past this many, the sign-ins kept longest are forgotten.
constexpr std::size_t kSignInsKept = 200000;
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

std::shared_ptr<const std::string> SharedReplies::get(std::string_view request, const std::string& version,
                                                      const std::function<std::string()>& build) {
    Kept* kept = nullptr;
    {
        // Not held through a build: a large ranking must not hold up the count of players online, asked in a write.
        const std::scoped_lock lock(_mutex);
        auto found = _kept.find(request);
        if (found == _kept.end())
            found = _kept.try_emplace(std::string(request)).first;
        kept = &found->second;
    }
    const std::scoped_lock lock(kept->building);
    if (!kept->reply || kept->version != version) {
        kept->reply = std::make_shared<const std::string>(build());
        kept->version = version;
    }
    return kept->reply;
}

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

std::optional<std::string> KnownSignIns::find(std::string_view cookie, Time now) {
    const std::string hash = hashOf(cookie);
    const std::scoped_lock lock(_mutex);
    const auto found = _known.find(hash);
    // A clock set back makes a sign-in found in the future, which is taken for stale too.
    if (found == _known.end() || now < found->second.foundAt || now - found->second.foundAt >= kSignInKept)
        return std::nullopt;
    return found->second.player;
}

void KnownSignIns::remember(std::string_view cookie, std::string player, Time now) {
    std::string hash = hashOf(cookie);
    const std::scoped_lock lock(_mutex);
    if (_known.size() >= kSignInsKept) {
        std::erase_if(_known, [&](const auto& entry) { return now - entry.second.foundAt >= kSignInKept; });
        if (_known.size() >= kSignInsKept)
            _known.clear();
    }
    _known.insert_or_assign(std::move(hash), Known{std::move(player), now});
}

double SignUpLimit::leftIn(const Bucket& bucket, Time now) const {
    constexpr double kSecondsPerHour = 3600;
    const auto seconds = std::max<std::int64_t>(0, (now - bucket.filledAt).count());
    return std::min<double>(_perHour, bucket.left + static_cast<double>(seconds) * _perHour / kSecondsPerHour);
}

} // namespace briscola::server
