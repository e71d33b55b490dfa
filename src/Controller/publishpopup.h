#pragma once

#include <string>

namespace briscola {

/// Constructing one offers the story of a win to the social network, with an invitation to play.
struct publishpopup {
    publishpopup(const std::string& connectionName, std::string message, std::string description,
                 std::string appAddress, std::string pictureAddress);
};

} // namespace briscola
