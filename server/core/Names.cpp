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

/// Closed ranges of code points.
using Ranges = std::initializer_list<std::pair<char32_t, char32_t>>;

bool isIn(char32_t character, Ranges ranges) {
    return std::ranges::any_of(
        ranges, [&](const auto& range) { return character >= range.first && character <= range.second; });
}

bool isControl(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

/// Characters that show nothing by themselves and that no name needs: the format and direction characters, the line
/// and paragraph separators, and the fillers that pass for letters.
bool isInvisible(char32_t character) {
    constexpr char32_t kFirstInvisible = 0xAD;
    if (character < kFirstInvisible)
        return false;
    return isIn(character,
                {{0xAD, 0xAD},       {0x34F, 0x34F},     {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},
                 {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x115F, 0x1160},   {0x17B4, 0x17B5},
                 {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
                 {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
                 {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE007F}});
}

/// Blanks, and the variation selectors, which only choose how the character before them looks.
bool isBlank(char32_t character) {
    constexpr char32_t kFirstWide = 0x80;
    if (character < kFirstWide)
        return character == ' ';
    return isIn(character, {{0x20, 0x20},
                            {0xA0, 0xA0},
                            {0x1680, 0x1680},
                            {0x2000, 0x200A},
                            {0x202F, 0x202F},
                            {0x205F, 0x205F},
                            {0x2800, 0x2800},
                            {0x3000, 0x3000},
                            {0xFE00, 0xFE0F},
                            {0xE0100, 0xE01EF}});
}

bool isRefused(char32_t character) {
    return isControl(character) || isInvisible(character) || character == ';';
}

/// What of `text` shows, for comparing names: no blanks and no capitals. Nothing when it is not well-formed.
std::optional<std::string> folded(std::string_view text) {
    std::string letters;
    while (!text.empty()) {
        const std::string_view rest = text;
        const auto character = takeCharacter(text);
        if (!character)
            return std::nullopt;
        if (isBlank(*character) || isInvisible(*character))
            continue;
        letters += rest.substr(0, rest.size() - text.size());
    }
    return lowerCased(std::move(letters));
}

/// What the app shows for an empty seat, in each of its languages. It takes a seat for empty when the player's name,
/// or the first word of it, is one of these.
constexpr std::array<std::string_view, 3> kEmptySeatMarks{"inattesa...", "waiting...", "warte..."};

bool passesForEmptySeat(std::string_view name) {
    const auto isMark = [](std::string_view text) {
        const auto letters = folded(text);
        return !letters || letters->empty() || std::ranges::find(kEmptySeatMarks, *letters) != kEmptySeatMarks.end();
    };
    return isMark(name) || isMark(name.substr(0, name.find(' ')));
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
        if (!character || isRefused(*character))
            return std::nullopt;
    }
    if (length < 1 || length > kMaxNameLength || passesForEmptySeat(name))
        return std::nullopt;
    return name;
}

std::string shownName(std::string_view stored) {
    if (auto name = displayName(stored))
        return std::move(*name);
    std::string visible;
    while (!stored.empty()) {
        const std::string_view rest = stored;
        const auto character = takeCharacter(stored);
        if (!character)
            break;
        if (!isRefused(*character))
            visible.append(rest.substr(0, rest.size() - stored.size()));
    }
    return displayName(visible).value_or("Giocatore");
}

bool isPlayerId(std::string_view text) {
    return !text.empty() && text.size() <= kMaxIdLength && isLetterOrDigit(text.front()) &&
           std::ranges::all_of(text, [](char c) { return isLetterOrDigit(c) || c == '-' || c == '_'; });
}

} // namespace briscola::server
