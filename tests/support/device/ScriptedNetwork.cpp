/*
 * Takes the place of HTTP: each request is named, recorded, and then handed to the carrier, kept
 * back by a hold, or answered after the latency. A carrier takes precedence over holds, and a
 * script over the server.
 */
#include "support/device/ScriptedNetwork.h"

#include <algorithm>
#include <stdexcept>

namespace briscola::test {

void ScriptedNetwork::answerText(const std::string& name, const std::string& body, int status) {
    on(name, [body, status](const SentRequest&) { return HttpResponse{status, body}; });
}

void ScriptedNetwork::release(const std::string& name) {
    // The held requests are moved out first, and each is only scheduled here, so its latency
    // starts at the release.
    for (const Callback& deliverHeld : std::exchange(_held[name], {}))
        deliverHeld();
    _held.erase(name);
}

std::vector<SentRequest> ScriptedNetwork::sent(std::string_view name) const {
    std::vector<SentRequest> matching;
    std::ranges::copy_if(_sent, std::back_inserter(matching), [name](const auto& each) { return each.name == name; });
    return matching;
}

int ScriptedNetwork::count(std::string_view name) const {
    return static_cast<int>(std::ranges::count(_sent, name, &SentRequest::name));
}

const SentRequest& ScriptedNetwork::last(std::string_view name) const {
    const auto found = std::ranges::find(_sent.rbegin(), _sent.rend(), name, &SentRequest::name);
    if (found == _sent.rend())
        throw std::runtime_error("nobody sent " + std::string(name));
    return *found;
}

void ScriptedNetwork::send(const HttpRequest& request, HttpCallback done) {
    const Variables variables = Variables::parse(request.body.value_or("")).value_or(Variables{});
    // A body that is missing or does not parse counts as having no variables, so the name falls
    // back to the address.
    const std::string name = variables["storeprocedure"].text(variables["query"].text(request.url));
    // A deque keeps references to its elements valid while more are appended, so this one survives
    // further sends. The held callback takes its own copy.
    const SentRequest& sent = _sent.emplace_back(SentRequest{name, request, variables});
    if (carrier)
        carrier(sent, std::move(done));
    else if (const auto held = _held.find(name); held != _held.end())
        held->second.emplace_back([this, sent, done = std::move(done)] { deliver(sent, done); });
    else
        deliver(sent, std::move(done));
}

void ScriptedNetwork::deliver(const SentRequest& request, HttpCallback done) {
    // The script is looked up on arrival, so one set while the request is under way still counts.
    _clock.schedule(latency, _inFlight.lifetime(), [this, request, done = std::move(done)] {
        const auto script = _scripts.find(request.name);
        // Copied, so that a handler can replace or remove its own script while it runs.
        const Handler handler = script == _scripts.end() ? server : script->second;
        done(handler(request));
    });
}

} // namespace briscola::test
