/*
 * Splits, replaces and escapes text, and converts between text and numbers, in functions that keep
 * no state. The number functions agree on NaN as the mark of an unreadable number: toReal returns
 * it, toInt turns it into 0 and toText spells it out.
 */
#include "common/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace briscola {

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // What follows the last separator is a piece too, so "a&&b" gives "a", "" and "b", and an
    // empty text gives one empty piece.
    pieces.emplace_back(text);
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at position 0 forever. Text already put in is not searched
    // again, so `to` may contain `from`.
    for (auto at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

std::string escapeHtml(std::string_view text) {
    // The ampersand must go first, or the "&" of "&lt;" would itself be escaped into "&amp;lt;".
    std::string html = replaceAll(text, "&", "&amp;");
    html = replaceAll(html, "<", "&lt;");
    html = replaceAll(html, ">", "&gt;");
    html = replaceAll(html, "\"", "&quot;");
    return replaceAll(html, "'", "&#39;");
}

std::string lowerCased(std::string text) {
    constexpr int kCaseBit = 0x20;
    int previous = 0;
    for (char& letter : text) {
        // Where char is signed, 0xC3 would be negative and would not match below without this
        // cast.
        const int byte = static_cast<unsigned char>(letter);
        // From "À" to "Þ", the second byte has the case bit.
        const bool accented = std::exchange(previous, byte) == 0xC3 && byte <= 0x9E;
        // An accented capital takes two bytes and only the second changes: "É", C3 89, becomes
        // "é", C3 A9.
        if (accented || (byte >= 'A' && byte <= 'Z'))
            letter = static_cast<char>(byte | kCaseBit);
    }
    return text;
}

double toReal(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return 0;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    // std::from_chars does not accept a leading plus sign.
    if (text.starts_with('+'))
        text.remove_prefix(1);

    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "12a" is no number, and neither is "inf", which
    // from_chars would accept.
    const bool isNumber = error == std::errc{} && end == text.data() + text.size() && std::isfinite(number);
    return isNumber ? number : std::numeric_limits<double>::quiet_NaN();
}

int toInt(double number) {
    using Limits = std::numeric_limits<int>;
    // NaN is sorted out first because clamping lets it through. Converting NaN or a number out of
    // range to int is undefined behaviour.
    return std::isnan(number) ? 0 : static_cast<int>(std::clamp<double>(number, Limits::min(), Limits::max()));
}

std::string toText(double number) {
    if (std::isnan(number))
        return "NaN";
    // The bound keeps the conversion within long long, which ends near 9.2e18, and sends
    // infinities to the branch below.
    if (std::abs(number) < 1e18 && number == std::trunc(number))
        return std::to_string(static_cast<long long>(number));
    std::array<char, 32> digits{};
    return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr};
}

std::string zeroPadded(int number, int digits) {
    const std::string text = std::to_string(number);
    // A number longer than `digits` would give a negative count, which turns into a huge size. So
    // 7 in two digits is "07", and 123 stays "123".
    return std::string(std::max(0, digits - static_cast<int>(text.size())), '0') + text;
}

} // namespace briscola
