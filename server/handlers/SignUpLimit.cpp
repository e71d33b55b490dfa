#include "server/handlers/SignUpLimit.h"

#include "server/storage/SignUps.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <span>

namespace briscola::server {

namespace {

constexpr int kNetworkBytes = 8;

/// What the addresses of one client have in common, as text.
std::string clientKey(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
        return address;
    constexpr std::array<unsigned char, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::ranges::equal(std::span(bytes).first(kMappedPrefix.size()), kMappedPrefix))
        return address.substr(address.rfind(':') + 1);
    std::ranges::fill(std::span(bytes).subspan(kNetworkBytes), 0);
    std::array<char, INET6_ADDRSTRLEN> network{};
    inet_ntop(AF_INET6, bytes.data(), network.data(), network.size());
    return std::string(network.data()) + "/64";
}

} // namespace

bool takeSignUp(Transaction& sql, const std::string& address, int perHour, Time now) {
    if (perHour == 0 || address.empty())
        return true;
    // The allowance refills evenly over the hour, so each sign-up puts off by its share of the hour the moment at which
    // the allowance is whole again, and one more may be made while that moment stays within the hour. The share is
    // rounded down, and `whole` with it, so that exactly `perHour` fit at once.
    const auto share = std::chrono::microseconds(std::chrono::hours(1)) / perHour;
    const auto whole = share * perHour;
    const std::string client = clientKey(address);
    const MicroTime start = now;
    // After the clock is set back, the allowance is found spent and no more.
    const MicroTime fullAt = std::clamp(signUpAllowanceFullAt(sql, client).value_or(start), start, start + whole);
    if (fullAt + share > start + whole)
        return false;
    setSignUpAllowanceFullAt(sql, client, fullAt + share);
    return true;
}

} // namespace briscola::server
