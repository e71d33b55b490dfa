#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace briscola::bench {

/// What a driver of a benchmark script does for one of its commands, with the arguments that follow the command's
/// name, of which it takes a fixed number.
struct Command {
    std::size_t arguments;
    std::function<void(const std::vector<std::string>&)> run;
};

/// Runs the command that the command line names. A failure, a wrong command line included, is one line on the
/// standard error and a failed exit status.
inline int runCommand(int argc, char** argv, const std::string& program, const std::string& usage,
                      const std::map<std::string, Command>& commands) {
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const auto found = arguments.empty() ? commands.end() : commands.find(arguments.front());
        if (found == commands.end() || found->second.arguments + 1 != arguments.size())
            throw std::runtime_error("usage: " + usage);
        found->second.run({arguments.begin() + 1, arguments.end()});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}

inline std::uint16_t portOf(const std::string& text) {
    return static_cast<std::uint16_t>(std::stoi(text));
}

inline double percentile(std::vector<double>& samples, std::size_t percent) {
    std::ranges::sort(samples);
    return samples.empty() ? 0 : samples.at((samples.size() - 1) * percent / 100);
}

} // namespace briscola::bench
