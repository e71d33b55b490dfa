#include "Mutator.h"

#include "common/Text.h"

#include <array>
#include <cmath>

namespace briscola::fuzz {

namespace {

using namespace std::string_view_literals;

/// What a row counts for beside its text, so that empty rows come in thousands and not in millions.
constexpr std::size_t kRowOverhead = 100;
/// From the coarsest to the finest: rows, lists and settings, dates and times.
constexpr std::string_view kSeparators = ";,= :-./";

// clang-format off
constexpr std::array kNumbers{
    "0"sv, "1"sv, "2"sv, "3"sv, "4"sv, "5"sv, "-1"sv, "-0"sv, "40"sv, "41"sv, "98"sv, "99"sv, "1000"sv, "0.5"sv,
    "65536"sv, "2147483647"sv, "-2147483648"sv, "4294967297"sv, "9223372036854775807"sv, "-9223372036854775808"sv,
    "99999999999999999999"sv, "1e308"sv, "-1e308"sv, "1e-320"sv, "NaN"sv, "Infinity"sv, "-inf"sv, "0x10"sv, " 1"sv};
constexpr std::array kTexts{
    ""sv, " "sv, "null"sv, "NOK"sv, "norow"sv, "a\0b"sv, "\t\r\n"sv, ";;;;;;;"sv, "%"sv, "%00%u12%zz"sv, "%s%n"sv,
    "\xFF\xFE"sv, "\xC3"sv, "\xC0\x80"sv, "\xED\xA0\x80"sv, "\xF4\x90\x80\x80"sv, "è"sv, "🂡"sv, "e\u0301\u0301"sv,
    "\u202Eالعربية\u202C"sv, "<b>"sv, "</font><table><tr><td>"sv, "<font size='99999999'>x"sv, "&#x110000;&amp"sv,
    "<img src='file:///dev/zero'>"sv, "<a href='file:///etc/passwd'>x</a>"sv, "file:///etc/passwd"sv, "http://"sv,
    "javascript:alert(1)"sv, "../../../etc/passwd"sv, "' OR '1'='1"sv, "\"; DROP TABLE players; --"sv,
    "0000-00-00 00:00:00"sv, "9999-12-31 23:59:59"sv};
constexpr std::array kJsonValues{"null"sv, "true"sv, "[]"sv, "{}"sv, "-1"sv, "1e999"sv, "0.5"sv, R"("\ud800\u0000")"sv};
// clang-format on
constexpr std::array kLimits{"2147483647"sv, "-2147483648"sv, "0"sv, "-1"sv, "1e308"sv, "NaN"sv};
constexpr std::array kFillers{"W"sv, "a "sv, "\n"sv, "\u0301"sv, "🂡"sv, "aع"sv, "<b>"sv, "\xFF"sv};

std::string joined(const std::vector<std::string>& fields, char separator) {
    std::string text;
    for (const std::string& field : fields)
        text.append(field).push_back(separator);
    text.pop_back();
    return text;
}

} // namespace

std::string Mutator::bytes(std::string input) {
    do {
        // Half of the time near the start, where a file has its header.
        const std::size_t at = below(std::min(input.size(), oneIn(2) ? 64 : input.size()) + 1);
        const std::size_t length = 1 + below(8);
        switch (below(8)) {
        case 0:
            input.resize(at);
            break;
        case 1:
            input.erase(at, length);
            break;
        case 2:
            input.insert(at, pick(kTexts));
            break;
        case 3:
            input.insert(at, repeated(input.substr(at, length)));
            break;
        case 4:
            input.replace(at, 1, 1, pick("\x00\x01\x07\x7F\x80\xFF"));
            break;
        default:
            input.replace(at, 1, 1, static_cast<char>(below(256)));
        }
    } while (oneIn(2));
    return input;
}

std::string Mutator::value(const std::string& input) {
    for (const char separator : kSeparators) {
        if (input.find(separator, 1) != std::string::npos && !oneIn(5))
            return row(input, separator);
    }
    const double number = toReal(input);
    if (std::isfinite(number) && !oneIn(3))
        return oneIn(3) ? toText(number + static_cast<double>(below(7)) - 3) : std::string(pick(kNumbers));

    switch (below(7)) {
    case 0:
        return std::string(pick(kNumbers));
    case 1:
        return pick(_words);
    case 2:
        return repeated(oneIn(2) ? input + ' ' : std::string(pick(kTexts)));
    case 3:
        return bytes(input);
    case 4:
    case 5:
        // Turns a card into another card, and a seat into another seat.
        return std::string(input).replace(below(std::max<std::size_t>(input.size(), 1)), 1, 1, pick("01234789bcds"));
    default:
        return std::string(pick(kTexts));
    }
}

std::string Mutator::form(Variables input) {
    if (input.empty() || oneIn(16))
        return bytes(input.encode());
    if (oneIn(3))
        return flooded(input).encode();
    if (oneIn(8))
        addRows(input, pick(input).second.text());
    for (std::size_t changes = 1 + below(1 + std::min<std::size_t>(input.size(), 40) / 3); changes > 0; --changes) {
        const auto [name, old] = pick(input);
        switch (below(10)) {
        case 0:
            input.set(name, {});
            break;
        case 1:
            input.set(value(name), old);
            break;
        case 2:
            input.set(name, pick(input).second);
            break;
        case 3:
            input.set(name, pick(_words));
            break;
        default:
            input.set(name, value(old.text()));
        }
    }
    return input.encode();
}

std::string Mutator::json(const std::string& input) {
    // Every second piece is a name or a text.
    const std::vector<std::string> pieces = split(input, '"');
    if (pieces.size() < 3 || oneIn(5))
        return bytes(input);
    const std::string& old = pieces[1 + 2 * below(pieces.size() / 2)];
    std::string replacement = '"' + value(old) + '"';
    if (oneIn(3))
        replacement = oneIn(4) ? repeated(R"({"a":)") : std::string(pick(kJsonValues));
    return replaceAll(input, '"' + old + '"', replacement);
}

Variables Mutator::flooded(const Variables& input) {
    const bool numbers = oneIn(2);
    const std::string extreme = numbers ? std::string(pick(kLimits)) : repeated(std::string(pick(kFillers)));
    Variables output = input;
    for (const auto& [name, old] : input) {
        std::vector<std::string> fields = split(old.text(), ';');
        for (std::string& field : fields) {
            if (std::isfinite(toReal(field)) == numbers && oneIn(2))
                field = extreme;
        }
        output.set(name, joined(fields, ';'));
    }
    return output;
}

std::string Mutator::row(const std::string& input, char separator) {
    std::vector<std::string> fields = split(input, separator);
    if (oneIn(6)) {
        fields.resize(1 + below(fields.size() + 2));
    } else {
        std::string& field = pick(fields);
        field = value(field);
    }
    return joined(fields, separator);
}

std::string Mutator::repeated(const std::string& piece) {
    const std::size_t length = _longest >> below(10);
    std::string text = piece;
    while (!piece.empty() && text.size() < length)
        text += text;
    return text;
}

void Mutator::addRows(Variables& variables, const std::string& model) {
    const std::array forms{model, model, value(model), value(model)};
    std::size_t room = (4 * _longest) >> below(12);
    for (int number = 0; room > 0; ++number) {
        const std::string& text = pick(forms);
        room -= std::min(room, text.size() + kRowOverhead);
        variables.set(std::to_string(number), text);
    }
}

} // namespace briscola::fuzz
