#pragma once

#include <string_view>

namespace briscola {

/// The bytes of a generated picture or sound; empty for an unknown name.
std::string_view artFile(std::string_view relativeName);

} // namespace briscola
