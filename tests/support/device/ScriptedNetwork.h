#pragma once

#include "Platform/Clock.h"
#include "Platform/Http.h"
#include "common/Variables.h"

#include <deque>
#include <map>
#include <vector>

namespace briscola::test {

struct SentRequest {
    /// The procedure or query of a request to the game server; the address of any other.
    std::string name;
    HttpRequest http;
    Variables variables;

    const Value& operator[](std::string_view key) const { return variables[key]; }
};

/// Records every request and answers it, on virtual time, by the script for its name or else by `server`.
class ScriptedNetwork : public HttpTransport {
public:
    using Handler = std::function<HttpResponse(const SentRequest&)>;

    explicit ScriptedNetwork(Clock& clock) : _clock(clock) {}

    /// From a request to its answer.
    Millis latency{20};
    /// Answers whatever has no script. There is no server until this is set.
    Handler server = [](const SentRequest&) { return HttpResponse{.error = "no server"}; };

    /// When set, it carries every request in place of the scripts and the server, and calls back when it likes.
    std::function<void(const SentRequest&, HttpCallback)> carrier;

    // Each replaces the script for that name.
    void on(const std::string& name, Handler handler) { _scripts[name] = std::move(handler); }
    void answer(const std::string& name, const Variables& reply) { answerText(name, reply.encode()); }
    void answerText(const std::string& name, const std::string& body, int status = 200);
    void fail(const std::string& name) { answerText(name, "", 503); }
    void unscript(const std::string& name) { _scripts.erase(name); }

    /// Requests of that name reach nobody until they are released, which delivers them all and ends the hold.
    void hold(const std::string& name) { _held[name]; }
    void release(const std::string& name);

    const std::deque<SentRequest>& sent() const { return _sent; }
    std::vector<SentRequest> sent(std::string_view name) const;
    int count(std::string_view name) const;
    /// Throws when there was none.
    const SentRequest& last(std::string_view name) const;
    void forgetSent() { _sent.clear(); }

    void send(const HttpRequest& request, HttpCallback done) override;

private:
    void deliver(const SentRequest& request, HttpCallback done);

    Clock& _clock;
    Object _inFlight;
    std::deque<SentRequest> _sent;
    std::map<std::string, Handler> _scripts;
    std::map<std::string, std::vector<Callback>> _held;
};

} // namespace briscola::test
