/*
 * Builds each request body from named variables, sends it through the transport and wraps the
 * answer as a parsed reply. All requests end in `post`, which sends the stored cookie and replaces
 * it when a response sets a new one. Signing in fills the id that later requests carry, so it
 * comes first.
 */
#include "tests/support/players/Client.h"

#include "common/Text.h"

#include <stdexcept>

namespace briscola::players {

namespace {

/// Good enough for the sign-in reply, whose texts need no escapes.
std::string jsonText(const std::string& json, const std::string& key) {
    const std::string opening = '"' + key + "\":\"";
    const auto at = json.find(opening);
    if (at == std::string::npos)
        throw std::runtime_error("the account was not made: " + json);
    // Cuts at the next quote: from `{"user_id":"42","x":"y"}` the text after the opening starts
    // with `42"`, so 42 is returned.
    return split(json.substr(at + opening.size()), '"').front();
}

} // namespace

std::vector<std::vector<std::string>> Reply::rows() const {
    std::vector<std::vector<std::string>> rows;
    // Stops at the first number that is absent: keys 0, 1 and 3 give two rows.
    for (int number = 0; variables[number].present(); ++number)
        rows.push_back(split(variables[number].text(), ';'));
    return rows;
}

void Client::signIn(const std::string& name) {
    const Reply login = post("graph/login", Variables{{"name", name}}.encode());
    _accessToken = jsonText(login.body, "access_token");
    _id = jsonText(login.body, "user_id");
    adopt(userRecord());
}

void Client::signInAsGuest() {
    // A token left from an earlier account would otherwise go out with the guest's next
    // `checkuser`.
    _accessToken.clear();
    adopt(phone("getUserGhost"));
}

void Client::adopt(const Reply& record) {
    if (!record.ok())
        throw std::runtime_error("the sign-in failed: " + record.body);
    _id = record["fbid"].text();
}

Reply Client::userRecord() {
    return phone("checkuser", {{"fbid", _id}, {"access_token", _accessToken.empty() ? Value() : _accessToken}});
}

Reply Client::phone(const std::string& name, Variables variables) {
    return post("m_index.php", variables.set("storeprocedure", name).encode());
}

Reply Client::base(const std::string& kind, const std::string& name, Variables variables) {
    // The first letter of `kind` picks the key that carries `name`, and the last decides on DBURL:
    // "ql" sends `query` with DBURL, "sp" sends `storeprocedure` without it.
    variables.set("REQUEST", "dl").set("dlRequest", kind).set(kind.starts_with('q') ? "query" : "storeprocedure", name);
    if (kind.ends_with('l'))
        variables.set("DBURL", "main");
    return post("", variables.encode());
}

Reply Client::post(const std::string& path, std::string body) {
    auto response = _transport({.method = "POST",
                                .target = std::string(server::kBasePath) + path,
                                .body = std::move(body),
                                .cookie = _cookie});
    // Keeps only the name and value: "sid=7; Path=/" is sent back as "sid=7".
    if (!response.setCookie.empty())
        _cookie = split(response.setCookie, ';').front();
    Reply reply{response.status, std::move(response.body)};
    // A body that does not parse leaves the variables empty while `ok` still holds, so callers
    // must also look at the values they need.
    if (reply.ok())
        reply.variables = Variables::parse(reply.body).value_or(Variables());
    return reply;
}

} // namespace briscola::players
