#pragma once

#include "Platform/Object.h"
#include "common/Variables.h"

namespace briscola {

/// How a request to the game server ended.
struct Reply {
    enum class Outcome { Read, Unreadable, IoError };

    Outcome outcome = Outcome::Read;
    /// Empty unless the reply was read.
    Variables variables;
    /// Of an I/O error.
    std::string error;

    bool readable() const { return outcome == Outcome::Read; }
    bool ioError() const { return outcome == Outcome::IoError; }
    const Value& operator[](std::string_view key) const { return variables[key]; }
    const Value& operator[](int key) const { return variables[key]; }
};

/// The one way to ask the game server:
///
///     ServerRequest::procedure("getCampCurr").with("PLAYERID", pid).send(*this, [this](const Reply& reply) { ... });
class ServerRequest {
public:
    /// At the phone entry point, which works before sign-in.
    static ServerRequest phone(std::string_view procedure);
    // At the base address, of the kinds "sp", "q", "spl" and "ql". Before sign-in these end in an I/O error.
    static ServerRequest procedure(std::string_view name);
    static ServerRequest query(std::string_view name);
    static ServerRequest gameProcedure(std::string_view name, const std::string& dbUrl);
    static ServerRequest gameQuery(std::string_view name, const std::string& dbUrl);

    /// An absent value is not sent.
    ServerRequest& with(std::string name, Value value);

    /// The request goes out whatever becomes of `owner`; only the callback ends with it.
    void send(const Object& owner, std::function<void(const Reply&)> onReply) const;
    void sendAndForget() const;

private:
    ServerRequest(std::string url, Variables variables) : _url(std::move(url)), _variables(std::move(variables)) {}
    static ServerRequest atBaseAddress(std::string_view kind, const char* namingVariable, std::string_view name);

    std::string _url;
    Variables _variables;
};

} // namespace briscola
