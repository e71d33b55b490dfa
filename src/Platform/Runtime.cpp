#include "Platform/Runtime.h"

#include <algorithm>
#include <cassert>
#include <random>

#ifdef __SANITIZE_ADDRESS__
/// These system libraries keep their caches for the life of the process, and Qt loses a few bytes with each sound.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libfontconfig\nleak:libfreetype\nleak:libdbus\nleak:libpulse\n";
}
#endif

namespace briscola {

namespace {

Runtime* current = nullptr;

struct Chance {
    std::mt19937_64 engine{runtime().options().seed};
};

} // namespace

Runtime::Runtime(LaunchOptions options, Backends backends) : _options(std::move(options)), _backends(backends) {
    assert(!current);
    current = this;
}

Runtime::~Runtime() {
    // Newest first, each in a turn of its own, so that what a state lets go of is freed while older states still exist.
    do {
        const Turn turn;
        clock().clear();
        if (!_states.empty()) {
            const auto state = std::move(_states.back().second);
            _states.pop_back();
        }
    } while (!_states.empty());
    current = nullptr;
}

void* Runtime::findState(std::type_index type) const {
    const auto found = std::ranges::find(_states, type, [](const auto& entry) { return entry.first; });
    return found == _states.end() ? nullptr : found->second.get();
}

void* Runtime::addState(std::type_index type, std::shared_ptr<void> state) {
    return _states.emplace_back(type, std::move(state)).second.get();
}

Runtime& runtime() {
    assert(current);
    return *current;
}

double randomUnit() {
    constexpr int mantissaBits = 53;
    return static_cast<double>(perRun<Chance>().engine() >> (64 - mantissaBits)) / (1ULL << mantissaBits);
}

} // namespace briscola
