#include "Campaign.h"

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>

namespace briscola::fuzz {

namespace {

/// Under the sanitizers, which make the code several times slower.
constexpr std::chrono::seconds kStallLimit(5);

void reportStall(int /*signal*/) {
    constexpr std::string_view kMessage = "stalled\n";
    std::ignore = write(STDERR_FILENO, kMessage.data(), kMessage.size());
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_print_stack_trace(); // NOLINT(bugprone-signal-handler): the program ends here anyway.
#endif
    std::abort();
}

/// Zero is never.
void reportStallAfter(std::chrono::seconds processorTime) {
    const itimerval timer{.it_value = {.tv_sec = processorTime.count()}};
    setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

std::optional<unsigned> setting(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::optional<unsigned>(std::stoul(text)) : std::nullopt;
}

} // namespace

void forEachSeed(unsigned quickSeeds, const std::function<void(unsigned)>& round) {
    using Clock = std::chrono::steady_clock;
    const auto first = setting("BRISCOLA_FUZZ_SEED");
    const auto seconds = setting("BRISCOLA_FUZZ_SECONDS");
    const auto end = Clock::now() + std::chrono::seconds(seconds.value_or(0));
    const auto isDue = [&](unsigned seed) {
        if (seconds)
            return Clock::now() < end;
        return first ? seed == *first : seed < quickSeeds;
    };

    std::signal(SIGVTALRM, reportStall);
    for (unsigned seed = first.value_or(0); isDue(seed) && !testing::Test::HasFailure(); ++seed) {
        // Flushed, since a sanitizer ends the program without warning.
        std::cout << "BRISCOLA_FUZZ_SEED=" << seed << '\n' << std::flush;
        noteProgress();
        EXPECT_NO_THROW(round(seed));
    }
    reportStallAfter({});
}

void noteProgress() {
    reportStallAfter(kStallLimit);
}

} // namespace briscola::fuzz
