#include "server/program/Log.h"

namespace briscola::server {

Log::Log(Output output, Clock clock) : _output(std::move(output)), _clock(std::move(clock)) {}

void Log::say(const std::string& line) {
    std::string text = line;
    {
        const std::scoped_lock lock(_mutex);
        const auto now = _clock();
        std::erase_if(_recent, [&](const auto& entry) {
            return entry.second.since == 0 && now - entry.second.at >= kRepeatPeriod;
        });
        const auto [place, isNew] = _recent.try_emplace(line, Said{.at = now});
        Said& said = place->second;
        if (!isNew && now - said.at < kRepeatPeriod) {
            ++said.since;
            return;
        }
        if (said.since > 0)
            text += " (and " + std::to_string(said.since) + " times since it was last said)";
        said = {.at = now};
    }
    _output(text);
}

} // namespace briscola::server
