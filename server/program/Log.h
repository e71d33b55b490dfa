#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace briscola::server {

/// The lines that the server writes for its operator. A fault that lasts would say the same on every request, so a
/// line that comes again within `kRepeatPeriod` of being said is held back, and counted. Any thread may use it.
class Log {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Output = std::function<void(const std::string&)>;

    static constexpr std::chrono::minutes kRepeatPeriod{1};

    explicit Log(Output output, Clock clock = std::chrono::steady_clock::now);

    void say(const std::string& line);

private:
    struct Said {
        std::chrono::steady_clock::time_point at;
        long since = 0;
    };

    Output _output;
    Clock _clock;
    std::mutex _mutex;
    std::map<std::string, Said, std::less<>> _recent;
};

} // namespace briscola::server
