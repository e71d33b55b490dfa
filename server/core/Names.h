#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace briscola::server {

inline constexpr int kMaxNameLength = 40;

/// `text` with single blanks between its words and none around them. Nothing unless that is well-formed UTF-8 of 1 to
/// `kMaxNameLength` characters, none of them a control, format or direction character, an invisible filler or the ";"
/// that separates the fields of a reply; nor when it shows nothing, or could pass for the app's mark of an empty seat.
std::optional<std::string> displayName(std::string_view text);

/// A stored name as other players see it: an account named before the rules of `displayName` were as strict as now
/// is shown with what is left of its name once the invisible characters are taken out, or else as "Giocatore".
std::string shownName(std::string_view stored);

/// Whether `text` could be a player's id, which appears in addresses and in packed reply fields.
bool isPlayerId(std::string_view text);

/// Nothing unless all of `text` is a decimal number from `least` to `most`.
template <typename Integer>
std::optional<Integer> parseNumber(std::string_view text, Integer least, Integer most) {
    Integer number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < least || number > most)
        return std::nullopt;
    return number;
}

} // namespace briscola::server
