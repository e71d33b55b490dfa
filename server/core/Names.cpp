#include "server/core/Names.h"

#include "common/Text.h"

#include <algorithm>
#include <array>
#include <bit>

namespace briscola::server {

namespace {

constexpr std::size_t kMaxIdLength = 40;

/// Takes the first character off `text`; nothing when it is not well-formed UTF-8.
std::optional<char32_t> takeCharacter(std::string_view& text) {
    constexpr std::array<char32_t, 5> kLeastOfLength{0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text.front());
    const auto ones = static_cast<std::size_t>(std::countl_one(lead));
    const std::size_t length = std::max<std::size_t>(ones, 1);
    if (ones == 1 || length >= kLeastOfLength.size() || length > text.size())
        return std::nullopt;

    char32_t character = lead & (0x7FU >> ones);
    for (const char byte : text.substr(1, length - 1)) {
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        character = character << 6 | (byte & 0x3F);
    }
    text.remove_prefix(length);
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < kLeastOfLength[length] || character > 0x10FFFF || surrogate)
        return std::nullopt;
    return character;
}

bool isControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

bool isLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::optional<std::string> displayName(std::string_view text) {
    std::string name;
    for (const std::string& word : split(text, ' ')) {
        if (!word.empty())
            name.append(name.empty() ? "" : " ").append(word);
    }
    int length = 0;
    for (std::string_view rest = name; !rest.empty(); ++length) {
        const auto character = takeCharacter(rest);
        if (!character || isControl(*character) || *character == ';')
            return std::nullopt;
    }
    return length >= 1 && length <= kMaxNameLength ? std::optional(name) : std::nullopt;
}

bool isPlayerId(std::string_view text) {
    return !text.empty() && text.size() <= kMaxIdLength && isLetterOrDigit(text.front()) &&
           std::ranges::all_of(text, [](char c) { return isLetterOrDigit(c) || c == '-' || c == '_'; });
}

} // namespace briscola::server
