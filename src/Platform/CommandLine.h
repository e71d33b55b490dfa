#pragma once

#include "Platform/Runtime.h"

#include <variant>

namespace briscola {

/// The program is to print `text` and end.
struct EarlyExit {
    std::string text;
    int status = 0;
};

/// Takes the options for the platform; the other arguments become the launch arguments.
std::variant<LaunchOptions, EarlyExit> parseCommandLine(const std::vector<std::string>& arguments);

} // namespace briscola
