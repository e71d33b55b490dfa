#include "server/handlers/KnownSignIns.h"

#include "server/core/Random.h"

namespace briscola::server {

namespace {

constexpr std::chrono::minutes kSignInKept(1);
/// Past this many, the sign-ins kept longest are forgotten.
constexpr std::size_t kSignInsKept = 200000;

} // namespace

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

} // namespace briscola::server
