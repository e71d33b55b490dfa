/*
 * Builds a request from an address and variables, sends it, and turns the HTTP response into a
 * Reply. A factory picks the address and the variable that names the call, with() adds parameters,
 * and sending encodes them all. The base address is read in the factory, so a request built before
 * sign-in keeps the empty one even if sent later.
 */
#include "Utils/ServerRequest.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Http.h"
#include "Utils/PubSettings.h"

namespace briscola {

namespace {

Reply replyOf(const HttpResponse& response) {
    // Checked before parsing, so the body of a failed response is never taken for variables.
    if (!response.ok())
        return {.outcome = Reply::Outcome::IoError, .error = response.failureText()};
    auto variables = Variables::parse(response.body);
    return variables ? Reply{.variables = std::move(*variables)} : Reply{.outcome = Reply::Outcome::Unreadable};
}

} // namespace

ServerRequest ServerRequest::phone(std::string_view procedure) {
    return {MobSettings::m_entry_point(), {{"storeprocedure", procedure}}};
}

ServerRequest ServerRequest::procedure(std::string_view name) {
    return atBaseAddress("sp", "storeprocedure", name);
}

ServerRequest ServerRequest::query(std::string_view name) {
    return atBaseAddress("q", "query", name);
}

ServerRequest ServerRequest::gameProcedure(std::string_view name, const std::string& dbUrl) {
    return atBaseAddress("spl", "storeprocedure", name).with("DBURL", dbUrl);
}

ServerRequest ServerRequest::gameQuery(std::string_view name, const std::string& dbUrl) {
    return atBaseAddress("ql", "query", name).with("DBURL", dbUrl);
}

ServerRequest ServerRequest::atBaseAddress(std::string_view kind, const char* namingVariable, std::string_view name) {
    // For example, query("x") carries REQUEST=dl, dlRequest=q and query=x.
    return {pubSettings().serveraddress, {{"REQUEST", "dl"}, {"dlRequest", kind}, {namingVariable, name}}};
}

ServerRequest& ServerRequest::with(std::string name, Value value) {
    _variables.set(std::move(name), std::move(value));
    return *this;
}

void ServerRequest::send(const Object& owner, std::function<void(const Reply&)> onReply) const {
    // The callback captures only onReply, since the request is often a temporary that is gone when
    // the reply arrives.
    fetch({_url, _variables.encode()}, owner,
          [onReply = std::move(onReply)](const HttpResponse& response) { onReply(replyOf(response)); });
}

void ServerRequest::sendAndForget() const {
    briscola::sendAndForget({_url, _variables.encode()});
}

} // namespace briscola
