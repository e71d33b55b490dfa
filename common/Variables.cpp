/*
 * Reads and writes lists of name=value pairs as URL-encoded text, with each value held as optional
 * text. Parsing splits at the separators before it decodes, so an escaped "&" or "=" stays part of
 * its name or value. Every entry is stored through set, which erases instead of storing an absent
 * value, and encode relies on that when it reads each text unchecked.
 */
#include "common/Variables.h"

#include "common/Text.h"

#include <charconv>
#include <limits>

namespace briscola {

namespace {

bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.~").find(c) != std::string_view::npos;
}

} // namespace

Value::Value(double number) : _text(toText(number)) {}

int Value::integer(int whenAbsent) const {
    // `whenAbsent` does not cover bad text: "abc" becomes NaN in toReal and then 0 in toInt,
    // whatever the default.
    return _text ? toInt(real()) : whenAbsent;
}

double Value::real() const {
    return _text ? toReal(*_text) : std::numeric_limits<double>::quiet_NaN();
}

Variables::Variables(std::initializer_list<Map::value_type> values) {
    for (const auto& [name, value] : values)
        set(name, value);
}

std::optional<Variables> Variables::parse(std::string_view encoded) {
    Variables variables;
    for (const std::string_view pair : split(encoded, '&')) {
        // Empty pairs are skipped, so "a=1&&b=2" and an empty text are both accepted.
        if (pair.empty())
            continue;
        const auto equals = pair.find('=');
        // Only the first "=" divides the pair: "a=b=c" gives the name "a" and the value "b=c".
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        auto name = urlDecode(pair.substr(0, equals));
        auto text = urlDecode(pair.substr(equals + 1));
        if (!name || !text)
            return std::nullopt;
        variables.set(std::move(*name), std::move(*text));
    }
    return variables;
}

std::string Variables::encode() const {
    std::string encoded;
    for (const auto& [name, value] : _values) {
        if (!encoded.empty())
            encoded += '&';
        encoded.append(urlEncode(name)).append("=").append(urlEncode(*value.optionalText()));
    }
    return encoded;
}

Variables& Variables::set(std::string name, Value value) {
    if (value.present())
        _values.insert_or_assign(std::move(name), std::move(value));
    else
        _values.erase(name);
    return *this;
}

const Value& Variables::operator[](std::string_view name) const {
    // Static, so that the reference returned for an unknown name stays valid after the call.
    static const Value absent;
    const auto found = _values.find(name);
    return found == _values.end() ? absent : found->second;
}

std::string urlEncode(std::string_view text) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Unsigned, because a negative char would give an index outside the table of digits. The
        // byte C3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(c))
            encoded += c;
        else
            encoded += {'%', hex[byte >> 4], hex[byte & 0xF]};
    }
    return encoded;
}

std::optional<std::string> urlDecode(std::string_view encoded) {
    std::string text;
    text.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            text += encoded[i] == '+' ? ' ' : encoded[i];
            continue;
        }
        // A "%" at the very end gives an empty piece here, since substr allows a start equal to
        // the size.
        const std::string_view digits = encoded.substr(i + 1, 2);
        unsigned char byte = 0;
        // Both characters must be read as hex digits, so "%4" and "%4G" are rejected.
        if (std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16).ptr - digits.data() != 2)
            return std::nullopt;
        text += static_cast<char>(byte);
        // Skips the two digits; the loop itself steps over the "%".
        i += 2;
    }
    return text;
}

} // namespace briscola
