#pragma once

#include <string_view>

namespace briscola {

/// The bytes of a compiled-in sound or picture; empty for an unknown name. The build generates the definition.
std::string_view serverFile(std::string_view relativeName);

} // namespace briscola
