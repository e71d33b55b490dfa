// Runs the app and the server under faults, once for each seed of a range. See docs/simulation.md.

#include "Run.h"
#include "common/Text.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

#ifdef __SANITIZE_ADDRESS__
// A sanitizer's report must end in a signal, so that the seed can follow it.
extern "C" const char* __asan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "abort_on_error=1";
}
extern "C" const char* __ubsan_default_options() { // NOLINT(bugprone-reserved-identifier)
    return "abort_on_error=1:print_stacktrace=1";
}
#endif

namespace briscola::simulation {
namespace {

constexpr int kBadUsage = 2;

struct Sweep {
    std::string program;
    int first = 0;
    int last = 0;
    bool narrate = false;
    /// Runs each seed a second time, which must go exactly the same way.
    bool twice = false;
};

/// Made before each run, since a signal handler may not allocate.
std::string replayAdvice;

void adviseOnAbort(int /*signal*/) {
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, replayAdvice.data(), replayAdvice.size());
    _exit(EXIT_FAILURE);
}

std::optional<Sweep> parseSweep(std::vector<std::string> arguments) {
    Sweep sweep{.program = arguments.front(),
                .narrate = std::erase(arguments, "--narrate") > 0,
                .twice = std::erase(arguments, "--twice") > 0};
    if (arguments.size() != 2 && arguments.size() != 3)
        return std::nullopt;
    sweep.first = toInt(toReal(arguments[1]));
    sweep.last = toInt(toReal(arguments.back()));
    return 0 < sweep.first && sweep.first <= sweep.last ? std::optional(sweep) : std::nullopt;
}

Outcome runSeed(const Sweep& sweep, int seed) {
    const std::string number = std::to_string(seed);
    replayAdvice = "Seed " + number + " FAILED. Replay it with: " + sweep.program + " " + number + " --narrate\n";
    Outcome outcome = run(seed, sweep.narrate);
    if (outcome.failure.empty() && sweep.twice && run(seed, sweep.narrate).digest != outcome.digest)
        outcome.failure = "the second run went another way";

    if (outcome.failure.empty())
        std::printf("Seed %d passed, digest %016zx\n", seed, outcome.digest);
    else
        std::printf("%s  %s\n", replayAdvice.c_str(), outcome.failure.c_str());
    replayAdvice.clear();
    return outcome;
}

int runSweep(const Sweep& sweep) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGABRT, adviseOnAbort);
    Coverage coverage;
    int failures = 0;
    int resultsCompared = 0;
    for (int seed = sweep.first; seed <= sweep.last; ++seed) {
        const Outcome outcome = runSeed(sweep, seed);
        coverage.add(outcome.sights);
        failures += outcome.failure.empty() ? 0 : 1;
        resultsCompared += outcome.resultsCompared;
    }
    coverage.print();
    std::printf("%d runs, %d results compared with the server's, %d failed\n", sweep.last - sweep.first + 1,
                resultsCompared, failures);
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace
} // namespace briscola::simulation

int main(int argc, char** argv) {
    using namespace briscola::simulation;
    if (const auto sweep = parseSweep({argv, argv + argc}))
        return runSweep(*sweep);
    std::fputs("Usage: briscola-simulation FIRST_SEED [LAST_SEED] [--narrate] [--twice]\n", stderr);
    return kBadUsage;
}
