/*
 * Offers font sizes that follow the stage, a date reader, the account picture's address and a
 * decoder for percent escapes. The size getters look up one table by the stage's smaller side. The
 * decoder takes escapes off the front of the text one by one, joins surrogate pairs and writes
 * each character as UTF-8.
 */
#include "Utils/Utils.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Runtime.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <regex>

namespace briscola::Utils {

namespace {

struct FontSizes {
    double upToSide;
    int medium;
    int big;
    int small;
};

// Rows must stay in ascending order of side, as the first that fits is taken.
constexpr std::array kFontSizes{FontSizes{320, 16, 18, 13}, FontSizes{480, 22, 36, 14}, FontSizes{600, 28, 42, 16},
                                FontSizes{800, 32, 46, 20}, FontSizes{1e9, 44, 54, 24}};

const FontSizes& fontSizes(std::size_t firstRow = 0) {
    const double side = std::min(mobSettings().stageW, mobSettings().stageH);
    // The search stops before the last row, which is therefore the answer when no other fits. A
    // stage of 1024 by 700 has side 700 and gets the row for 800.
    return *std::find_if(kFontSizes.begin() + firstRow, kFontSizes.end() - 1,
                         [side](const FontSizes& row) { return side <= row.upToSide; });
}

/// Takes one escape off the front of `text` and gives its 16-bit code.
std::optional<char32_t> takeEscape(std::string_view& text) {
    const std::size_t prefix = text.starts_with("%u") ? 2 : 1;
    // Gives 3 for %XX and 6 for %uXXXX.
    const std::size_t length = prefix + 2 * prefix;
    unsigned code = 0;
    // All digits must be hexadecimal: "%4G" stops the conversion early, and the text is left
    // untouched.
    if (!text.starts_with('%') || text.size() < length ||
        std::from_chars(text.data() + prefix, text.data() + length, code, 16).ptr != text.data() + length)
        return std::nullopt;
    text.remove_prefix(length);
    return code;
}

/// Completes a surrogate pair from the front of `text`; half a pair becomes the replacement character.
char32_t wholeCharacter(char32_t code, std::string_view& text) {
    if (code < 0xD800 || code > 0xDFFF)
        return code;
    // Read from a copy, so an escape that is not the low half stays in the text and is decoded on
    // its own.
    std::string_view rest = text;
    const char32_t low = takeEscape(rest).value_or(0);
    if (code >= 0xDC00 || low < 0xDC00 || low > 0xDFFF)
        return 0xFFFD;
    text = rest;
    // For %uD83D%uDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
}

void appendUtf8(std::string& text, char32_t code) {
    constexpr std::array<char32_t, 4> leadMarks{0x00, 0xC0, 0xE0, 0xF0};
    int trailing = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    // The lead byte takes the topmost bits, and each trailing byte six more: 0xE8 becomes C3 A8.
    text += static_cast<char>(leadMarks[trailing] | code >> (6 * trailing));
    while (trailing-- > 0)
        text += static_cast<char>(0x80 | ((code >> (6 * trailing)) & 0x3F));
}

} // namespace

int getFontSizeMedium() {
    return fontSizes().medium;
}

int getFontSizeBig() {
    return fontSizes().big;
}

int getFontSizeShort() {
    // The smallest size goes by the width alone.
    return fontSizes(mobSettings().stageW <= kFontSizes[0].upToSide ? 0 : 1).small;
}

std::optional<TimePoint> dateParser(const std::string& text) {
    static const std::regex form(R"((\d{4})-(\d\d?)-(\d\d?) (\d\d):(\d\d):(\d\d))");
    std::smatch match;
    if (!std::regex_search(text, match, form))
        return std::nullopt;
    // The pattern admits only digits in these groups, at most four, so stoi cannot throw.
    const auto field = [&match](int index) { return std::stoi(match[index]); };
    return fromLocalDate({field(1), field(2), field(3), field(4), field(5), field(6)});
}

std::string& myPic() {
    struct Picture {
        std::string address;
    };
    return perRun<Picture>().address;
}

std::string getFbPic() {
    return myPic();
}

std::string unescape(std::string_view text) {
    std::string result;
    // Each pass removes at least one byte, so the loop ends even on a lone "%".
    while (!text.empty()) {
        if (const auto code = takeEscape(text)) {
            appendUtf8(result, wholeCharacter(*code, text));
        } else {
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result;
}

} // namespace briscola::Utils
