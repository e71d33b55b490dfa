#include "server/program/Log.h"

namespace briscola::server {

Log::Log(Output output, Clock clock) : _output(std::move(output)), _clock(std::move(clock)) {}

void Log::say(const std::string& line) {
    std::vector<std::string> lines;
    {
        const std::scoped_lock lock(_mutex);
        const auto now = _clock();
        const auto [place, isNew] = _recent.try_emplace(line, Said{.at = now});
        Said& said = place->second;
        if (!isNew) {
            if (now - said.at < kRepeatPeriod) {
                ++said.since;
                return;
            }
            // Its period is over, and no tick has said so yet.
            if (said.since > 0)
                lines.push_back(counted(line, said.since));
            said = {.at = now};
        }
        lines.push_back(line);
    }
    write(lines);
}

void Log::tick() {
    std::vector<std::string> lines;
    {
        const std::scoped_lock lock(_mutex);
        const auto now = _clock();
        for (auto entry = _recent.begin(); entry != _recent.end();) {
            Said& said = entry->second;
            if (now - said.at < kRepeatPeriod) {
                ++entry;
            } else if (said.since == 0) {
                entry = _recent.erase(entry);
            } else {
                // Copies in the next period are held back too: a lasting fault is said once a period.
                lines.push_back(counted(entry->first, said.since));
                said = {.at = now};
                ++entry;
            }
        }
    }
    write(lines);
}

std::string Log::counted(const std::string& line, long copies) {
    return line + " (came " + std::to_string(copies) + (copies == 1 ? " more time" : " more times") +
           " within a minute)";
}

void Log::write(const std::vector<std::string>& lines) const {
    for (const std::string& line : lines)
        _output(line);
}

} // namespace briscola::server
