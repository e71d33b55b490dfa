#pragma once

#include <span>
#include <string>
#include <string_view>

namespace briscola {

/// One text of `localization` in the other languages.
struct Translation {
    std::string* text;
    std::string_view english;
    std::string_view german;
};

/// The texts that every table but the Italian one replaces.
std::span<const Translation> commonTranslations();

/// The suits by their Italian names, which the German and the newer English table spell out again.
std::span<const Translation> italianSuitNames();

/// The texts about votes and offers, which only the newer English table has.
std::span<const Translation> newerTranslations();

} // namespace briscola
