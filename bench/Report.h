#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace briscola::bench {

/// Prints each figure beside its target.
class Report {
public:
    void atMost(const char* name, double value, const char* unit, double target) {
        const bool met = value <= target;
        _missed |= !met;
        std::printf("  %-34s %10.2f %-5s target <= %g: %s\n", name, value, unit, target, met ? "met" : "MISSED");
    }

    /// A figure that has no target.
    static void figure(const char* name, double value, const char* unit) {
        std::printf("  %-34s %10.2f %s\n", name, value, unit);
    }

    int exitStatus() const { return _missed ? 1 : 0; }

private:
    bool _missed = false;
};

/// The exit status that `benchmark` gives, or 2 with one line of explanation when it could not run to its end.
inline int exitStatusOf(const std::function<int()>& benchmark) {
    try {
        return benchmark();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the benchmark broke off: %s\n", error.what());
        return 2;
    }
}

/// How long `work` takes on the wall clock.
template <class F>
double millisecondsOf(F work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.at(values.size() / 2);
}

} // namespace briscola::bench
