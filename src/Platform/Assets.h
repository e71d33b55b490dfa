#pragma once

#include <string_view>

namespace briscola {

// The files that are compiled into the app, by name. An unknown name gives no bytes.

/// Named as in the art directory of the build: "exit.png", "cards/ns0gif.png".
std::string_view artFile(std::string_view name);
std::string_view appFontFile(std::string_view name);
std::string_view informalFontFile(std::string_view name);

} // namespace briscola
