/*
 * Checks how a log thins out repeated lines: the first copy is written at once, and later ones are
 * held back and come out as one line with their count. The fixture collects what is written in a
 * vector and gives the log a clock that moves only in pass(), so minutes go by without waiting.
 */
#include "server/program/Log.h"

#include <gmock/gmock.h>

#include <regex>
#include <thread>

namespace briscola::server {

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr std::string_view kLine = "housekeeping failed: the database is gone";

/// A log on virtual time, which the main loop ticks once a second.
class LogOnVirtualTime : public testing::Test {
protected:
    void pass(std::chrono::seconds duration) {
        for (auto end = now + duration; now < end; log.tick())
            now += 1s;
    }

    /// The lines said in full, and the copies of them that were held back and counted.
    std::pair<int, long> tally() const {
        // A line with a count at its end stands for held copies only: "x (came 5 more times within
        // a minute)" adds 5 to the second number and nothing to the first.
        static const std::regex counted(R"((.*) \(came (\d+) more times? within a minute\))");
        std::pair<int, long> total;
        for (const std::string& line : lines) {
            std::smatch match;
            if (std::regex_match(line, match, counted))
                total.second += std::stol(match[2]);
            else
                ++total.first;
        }
        return total;
    }

    std::chrono::steady_clock::time_point now;
    std::vector<std::string> lines;
    Log log{[this](const std::string& line) { lines.push_back(line); }, [this] { return now; }};
};

TEST_F(LogOnVirtualTime, ABurstIsSaidAtOnceAndHowOftenItCameWithinAMinuteOfSilence) {
    for (int crash = 0; crash < 6; ++crash) {
        log.say(std::string(kLine));
        pass(3s);
    }
    EXPECT_THAT(lines, ElementsAre(kLine));
    pass(60s);
    // The copies came at 0, 3, 6, 9, 12 and 15 seconds; the first was said, which leaves 5 to
    // count.
    EXPECT_THAT(lines, ElementsAre(kLine, std::string(kLine) + " (came 5 more times within a minute)"));

    // Once it has been quiet for a minute, the line is news again.
    pass(10min);
    EXPECT_EQ(lines.size(), 2);
    log.say(std::string(kLine));
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.back(), kLine);
}

TEST_F(LogOnVirtualTime, ALineOnEveryRequestIsSaidAboutOnceAMinuteAndEveryCopyIsCounted) {
    for (int second = 0; second < 300; ++second) {
        for (int request = 0; request < 10; ++request)
            log.say("storage failed: disk full");
        if (second == 100)
            log.say("request failed: another fault");
        pass(1s);
    }
    pass(2min);
    EXPECT_LE(lines.size(), 8);
    EXPECT_EQ(lines.at(0), "storage failed: disk full");
    // 300 seconds of 10 copies make 3000, less the one said in full; the other fault is the second
    // full line.
    EXPECT_EQ(tally(), std::pair(2, 2999L));
}

TEST_F(LogOnVirtualTime, LinesFromManyThreadsAreEachCounted) {
    {
        // The threads are joined at the end of this block, before pass() moves the clock that the
        // log reads.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([this] {
                for (int copy = 0; copy < 1000; ++copy)
                    log.say(std::string(kLine));
            });
        }
    }
    pass(61s);
    EXPECT_EQ(tally(), std::pair(1, 3999L));
}

} // namespace

} // namespace briscola::server
