#pragma once

#include <string_view>

namespace briscola::E_Platform {

inline constexpr std::string_view E_WEB = "WEB";
inline constexpr std::string_view E_ANDROID = "AND";
inline constexpr std::string_view E_IOS = "IOS";
inline constexpr std::string_view E_UNKNOWN = "UNKNOWN";

/// Sets `MobSettings::platform` from the runtime's version text. Whatever is no phone counts as the web.
void setPlatform();

} // namespace briscola::E_Platform
