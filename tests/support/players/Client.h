#pragma once

#include "common/Variables.h"
#include "tests/support/players/Transport.h"

namespace briscola::players {

struct Reply {
    int status = 0;
    std::string body;
    Variables variables; ///< Empty unless the status is 200.

    bool ok() const { return status == server::status::kOk; }
    const Value& operator[](std::string_view name) const { return variables[name]; }
    /// The values of a list reply in the order of their numbers, each split into its fields.
    std::vector<std::vector<std::string>> rows() const;
};

/// Speaks the protocol for one device: names requests as the app does and keeps the sign-in cookie.
class Client {
public:
    explicit Client(Transport transport) : _transport(std::move(transport)) {}

    /// Makes an account and signs in to it. These two throw `std::runtime_error` when that fails.
    void signIn(const std::string& name);
    void signInAsGuest();

    const std::string& id() const { return _id; }
    const std::string& accessToken() const { return _accessToken; }
    const std::string& cookie() const { return _cookie; }
    /// Sends `checkuser` as the daily refresh does, and answers the user record.
    Reply userRecord();

    /// A request to the phone entry point.
    Reply phone(const std::string& name, Variables variables = {});
    /// A request to the base address; `kind` is "sp", "q", "spl" or "ql".
    Reply base(const std::string& kind, const std::string& name, Variables variables = {});
    /// `path` is relative to the base address.
    Reply post(const std::string& path, std::string body);

    void setTransport(Transport transport) { _transport = std::move(transport); }

private:
    void adopt(const Reply& record);

    Transport _transport;
    std::string _id;
    std::string _accessToken;
    std::string _cookie;
};

} // namespace briscola::players
