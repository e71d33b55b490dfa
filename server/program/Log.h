#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace briscola::server {

/// The lines that the server writes for its operator. A fault that lasts would say the same on every request, so a
/// line is said at once, its copies within the next `kRepeatPeriod` are held back and counted, and `tick` says the
/// count once that period is over. Any thread may use it.
class Log {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Output = std::function<void(const std::string&)>;

    static constexpr std::chrono::minutes kRepeatPeriod{1};

    explicit Log(Output output, Clock clock = std::chrono::steady_clock::now);

    void say(const std::string& line);
    /// Says how often each held-back line came in its period, for every period that is over. Called about once a
    /// second, it says a burst's count within a minute of the burst, whether or not the line comes again.
    void tick();

private:
    struct Said {
        std::chrono::steady_clock::time_point at;
        long since = 0;
    };

    static std::string counted(const std::string& line, long copies);
    void write(const std::vector<std::string>& lines) const;

    Output _output;
    Clock _clock;
    std::mutex _mutex;
    std::map<std::string, Said, std::less<>> _recent;
};

} // namespace briscola::server
