#pragma once

#include <concepts>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace briscola {

/// One value of a request or a reply: a text, or absent.
class Value {
public:
    Value() = default;
    Value(std::string text) : _text(std::move(text)) {}
    Value(std::string_view text) : _text(text) {}
    Value(const char* text) : _text(text) {}
    Value(double number);
    template <std::integral Integer>
    Value(Integer number) : _text(std::to_string(number)) {}

    bool present() const { return _text.has_value(); }
    std::string text(std::string_view whenAbsent = "") const { return _text ? *_text : std::string(whenAbsent); }
    const std::optional<std::string>& optionalText() const { return _text; }
    /// The number with its fraction cut; 0 for a text that is no number.
    int integer(int whenAbsent = 0) const;
    /// NaN when absent or no number.
    double real() const;
    /// Whether the text is exactly "1".
    bool flag() const { return _text == "1"; }

    bool operator==(const Value&) const = default;

private:
    std::optional<std::string> _text;
};

/// URL-encoded variables: the body of every request and of every reply.
class Variables {
public:
    using Map = std::map<std::string, Value, std::less<>>;

    Variables() = default;
    Variables(std::initializer_list<Map::value_type> values);

    /// Nothing when a pair lacks its name or its "=", or an escape is broken. Of equal names, the last one counts.
    static std::optional<Variables> parse(std::string_view encoded);
    std::string encode() const;

    /// Setting an absent value removes the variable.
    Variables& set(std::string name, Value value);

    /// An absent value for an unknown name.
    const Value& operator[](std::string_view name) const;
    /// Status and list entries have numbers for names.
    const Value& operator[](int name) const { return (*this)[std::to_string(name)]; }

    bool empty() const { return _values.empty(); }
    std::size_t size() const { return _values.size(); }
    Map::const_iterator begin() const { return _values.begin(); }
    Map::const_iterator end() const { return _values.end(); }

    bool operator==(const Variables&) const = default;

private:
    Map _values;
};

/// Escapes every byte but letters, digits and "-_.~" as %XX.
std::string urlEncode(std::string_view text);

/// Undoes `urlEncode` and reads "+" as a blank; nothing when an escape is broken.
std::optional<std::string> urlDecode(std::string_view encoded);

} // namespace briscola
