#include "server/handlers/SharedReplies.h"

namespace briscola::server {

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

} // namespace briscola::server
