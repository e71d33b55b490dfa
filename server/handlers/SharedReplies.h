#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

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

} // namespace briscola::server
