#pragma once

#include "common/Variables.h"

#include <random>
#include <vector>

namespace briscola::fuzz {

/// Spoils sound input, mostly a little and in keeping with its form, so that it gets past the first checks.
/// The seed decides everything.
class Mutator {
public:
    /// `longest` bounds the texts that it makes up.
    Mutator(unsigned seed, std::size_t longest) : _engine(seed), _longest(longest) {}

    std::size_t below(std::size_t bound) { return _engine() % bound; }
    bool oneIn(std::size_t times) { return below(times) == 0; }
    template <class Range>
    auto& pick(Range& range) {
        return *std::next(std::begin(range), static_cast<std::ptrdiff_t>(below(std::size(range))));
    }

    /// Makes `word`, such as somebody's id, one of the values that it tries.
    void learn(std::string word) { _words.push_back(std::move(word)); }

    std::string bytes(std::string input);
    /// A number, a name, a date or a row of them.
    std::string value(const std::string& input);
    /// Changes, drops and multiplies variables, or now and then breaks their encoding.
    std::string form(Variables input);
    std::string json(const std::string& input);

private:
    /// One extreme in half of the numbers, or of the texts: many readers at once meet what is likeliest to hurt them.
    Variables flooded(const Variables& input);
    std::string row(const std::string& input, char separator);
    std::string repeated(const std::string& piece);
    void addRows(Variables& variables, const std::string& model);

    std::mt19937 _engine;
    std::size_t _longest;
    std::vector<std::string> _words{""};
};

} // namespace briscola::fuzz
