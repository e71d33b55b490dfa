/*
 * Runs stores, sounds and the back key on a simulated device and looks at what reaches its files,
 * network, speaker and host. There restart() begins a new run and advance() lets time pass. The
 * command line tests need no device: parseCommandLine() returns either LaunchOptions or an
 * EarlyExit.
 */
#include "Platform/Application.h"
#include "Platform/CommandLine.h"
#include "Platform/Store.h"
#include "support/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace briscola::test {
namespace {

namespace fs = std::filesystem;

struct DeviceServices : testing::Test, Device {};

TEST_F(DeviceServices, AStoreOutlivesTheRunIsPrivateAndSurvivesDamage) {
    Store store("Counters");
    store.set("n", 3);
    ASSERT_TRUE(store.flush());
    restart();
    EXPECT_EQ(Store("Counters")["n"].integer(), 3);

    const fs::path file = runtime().options().profileDirectory + "/Counters.store";
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Opening the stream empties the file first. The broken end costs the readable n=3 as well: a
    // damaged store is dropped whole, not in part.
    std::ofstream(file) << "n=3&%\xff";
    EXPECT_FALSE(Store("Counters")["n"].present());

    // No directory can exist beneath a regular file, so the flush has nowhere to write and must
    // report false.
    restart({.profileDirectory = file.string() + "/not a directory"});
    EXPECT_FALSE(Store("Counters").flush());
}

TEST_F(DeviceServices, ASoundIsFetchedOnceUnlessThatFailed) {
    const std::string url = "http://server/timer.mp3";
    Sound(url).play();
    advance(1s);
    network.answerText(url, "mp3");
    for (int i = 0; i < 3; ++i) {
        Sound(url).play();
        advance(1s);
    }
    // Of the four plays the first fails, the second fetches the file and the last two reuse it,
    // which makes two requests and two sounds heard.
    EXPECT_EQ(network.count(url), 2);
    EXPECT_EQ(speaker.timesPlayed("timer.mp3"), 2);
}

TEST_F(DeviceServices, BackEndsTheAppOnceUnlessAListenerPreventsIt) {
    Object listener;
    int exits = 0;
    application().exiting.connect(listener, [&exits] { ++exits; });
    application().keyDown.connect(listener, [](KeyEvent& key) { key.defaultPrevented = true; });
    pressBack();
    EXPECT_FALSE(host.hasQuit);

    application().keyDown.disconnect(listener);
    pressBack();
    // The app has already ended by now, so this exit must not raise exiting a second time.
    application().exit();
    EXPECT_TRUE(host.hasQuit);
    EXPECT_EQ(exits, 1);
}

TEST(CommandLine, TakesItsOptionsAndHandsOnTheRest) {
    const auto options = std::get<LaunchOptions>(parseCommandLine(
        {"--size", "480x800", "quorvali_debug=1", "--server", "https://example.org/briscola", "--platform", "IOS"}));
    EXPECT_EQ(options.stageHeight, 800);
    // The final slash that the argument lacked has been added.
    EXPECT_EQ(options.serverAddress, "https://example.org/briscola/");
    EXPECT_EQ(options.platform, "IOS");
    EXPECT_EQ(options.arguments, std::vector<std::string>{"quorvali_debug=1"});
}

TEST(CommandLine, RefusesABadOptionInOneLine) {
    // In the last case the loopback address stands before the @, where a URL carries its user
    // name, so the real host is the one after it.
    const std::vector<std::string> cases[] = {{"--colour"},
                                              {"--size"},
                                              {"--size", "720"},
                                              {"--size", "0x1280"},
                                              {"--platform", "WEB"},
                                              {"--server", "ftp://127.0.0.1/"},
                                              {"--server", "http://example.org/briscola/"},
                                              {"--server", "http://127.0.0.1@example.org/"}};
    for (const auto& arguments : cases) {
        const auto parsed = parseCommandLine(arguments);
        ASSERT_TRUE(std::holds_alternative<EarlyExit>(parsed)) << arguments.back();
        EXPECT_EQ(std::get<EarlyExit>(parsed).status, 2);
        EXPECT_EQ(std::get<EarlyExit>(parsed).text.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace briscola::test
