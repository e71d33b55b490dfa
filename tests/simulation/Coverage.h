#pragma once

#include <map>
#include <set>
#include <string_view>

namespace briscola::simulation {

/// The screens and dialogs that one run has shown.
using Sights = std::set<std::string_view>;

/// Adds what is on the screen now.
void look(Sights& sights);

/// In how many runs of a sweep each screen was seen.
class Coverage {
public:
    Coverage();

    void add(const Sights& sights);
    void print() const;

private:
    std::map<std::string_view, int> _runs;
};

} // namespace briscola::simulation
