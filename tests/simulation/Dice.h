#pragma once

#include "Platform/Object.h"

#include <iterator>
#include <random>
#include <stdexcept>

namespace briscola::simulation {

/// The simulation's only source of chance. It avoids the standard distributions, which differ between libraries.
class Dice {
public:
    explicit Dice(unsigned seed) : _engine(seed) {}

    /// Both ends included.
    int between(int low, int high) {
        if (high < low)
            throw std::invalid_argument("nothing to choose from");
        return low + static_cast<int>(_engine() % static_cast<unsigned>(high - low + 1));
    }
    Millis between(Millis low, Millis high) {
        return Millis(between(static_cast<int>(low.count()), static_cast<int>(high.count())));
    }
    bool percent(int chance) { return between(1, 100) <= chance; }
    bool oneIn(int count) { return between(1, count) == 1; }

    /// `choices` is not empty.
    template <class Choices>
    auto pick(const Choices& choices) {
        return *std::next(std::begin(choices), between(0, static_cast<int>(std::size(choices)) - 1));
    }
    template <class T>
    T pick(std::initializer_list<T> choices) {
        return pick<std::initializer_list<T>>(choices);
    }

private:
    std::mt19937 _engine;
};

} // namespace briscola::simulation
