#pragma once

#include <string>

namespace briscola {

/// Who a player is according to the sign-in provider.
struct SignInRecord {
    struct User {
        std::string email;
        std::string name;
        std::string link;
        std::string pic;
    };

    std::string uid;
    User user;
    /// Proves `uid` to the game server; the development identity has none. Never trace it.
    std::string accessToken;
};

} // namespace briscola
