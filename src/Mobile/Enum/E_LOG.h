#pragma once

#include <string_view>

/// The levels of a trace.
namespace briscola::E_LOG {

inline constexpr std::string_view ERROR = "ERROR";
inline constexpr std::string_view INFO = "INFO";
inline constexpr std::string_view WARNING = "WARNING";

} // namespace briscola::E_LOG
