/*
 * Sets up one simulated run: a phone and a server seed drawn from the dice, a scratch directory
 * for database and profile, and a journal of what happens. A launch is journalled first, then the
 * app starts, and last the launch is signalled. Each journal line goes into a running digest, by
 * which two runs can be compared.
 */
#include "Scene.h"

#include "Platform/Store.h"
#include "common/Text.h"

#include <cstdio>

namespace briscola::simulation {

namespace {

constexpr std::size_t kLongestLine = 400;
constexpr int kMostSeeds = 1'000'000'000;
/// Just short of the count at which the app asks for a review.
constexpr int kManyOpens = 49;

LaunchOptions somePhone(Dice& dice) {
    const auto [width, height] = dice.pick<std::pair<int, int>>({{480, 800}, {800, 480}, {720, 1280}});
    return {.stageWidth = width,
            .stageHeight = height,
            .platform = dice.pick({"DSK", "AND", "IOS"}),
            .seed = static_cast<std::uint64_t>(dice.between(1, kMostSeeds)),
            .decodesAhead = false};
}

/// In memory where the system offers that, since every move is a commit.
std::filesystem::path fastStorage() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

} // namespace

// Members are initialised in the order of their declaration: dice and scratch come first because
// the app and the phone need them.
Scene::Scene(unsigned seed, bool narrate)
    : dice(seed), scratch(fastStorage()), app({.db = scratch / "server.db"}, dice.between(1, kMostSeeds)),
      _phone(somePhone(dice)), _narrate(narrate) {
    _phone.profileDirectory = scratch / "profile";
}

void Scene::launch() {
    note("launch on " + _phone.platform + " at " + toText(_phone.stageWidth) + "x" + toText(_phone.stageHeight));
    app.launch(_phone);
    if (dice.oneIn(4)) {
        Store rating("RateStoreManSaved");
        rating.set("numOpens", kManyOpens);
        rating.flush();
    }
    launched.notify();
}

void Scene::note(const std::string& line) {
    const std::string entry = toText(static_cast<double>(app.clock.elapsed().count()) / 1000) + " " + line;
    // The former digest is hashed with the new entry, so the order of the lines counts too. The
    // whole entry goes in, though printing stops at 400 characters.
    _digest = std::hash<std::string>()(std::to_string(_digest) + entry);
    if (_narrate)
        std::printf("%s\n", entry.substr(0, kLongestLine).c_str());
}

std::string screenText() {
    std::string texts = "screen " + std::to_string(static_cast<int>(test::App::screen())) + ":";
    for (const std::string& text : test::Device::shownTexts())
        texts += " [" + text + "]";
    return texts;
}

} // namespace briscola::simulation
