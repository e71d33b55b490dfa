#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace briscola {

/// The pieces between separators, empty ones included; never an empty list.
std::vector<std::string> split(std::string_view text, char separator);

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

/// `text` as HTML that shows exactly `text`. Everything that comes from outside goes through this on its way into HTML.
std::string escapeHtml(std::string_view text);

/// UTF-8 `text` with its plain and its Western accented capitals made small, for ordering names.
std::string lowerCased(std::string text);

/// The number that `text` spells in decimal, blanks around it ignored: 0 for an empty text, NaN for any other.
double toReal(std::string_view text);

/// `number` with its fraction cut: 0 for NaN, the nearest limit for a number out of range.
int toInt(double number);

/// Plain decimal digits for a whole number, the shortest exact form for any other, "NaN" for NaN.
std::string toText(double number);

/// `number` with zeros in front, up to `digits` digits.
std::string zeroPadded(int number, int digits);

} // namespace briscola
