/*
 * Carries the app's requests to the server and back, and on the way loses, delays, repeats and
 * garbles some of them. Each carry() makes one Exchange, shared by the timeout and by one or two
 * copies of the request. The copies travel and are served independently, and the first outcome to
 * reach the app uses up the callback. Fault rates are drawn once per network; calm() ends the
 * random faults and the outage, but travel still takes time.
 */
#include "FaultyNetwork.h"

#include "Garble.h"

namespace briscola::simulation {

namespace {

constexpr Millis kUsualTravelTime{60};

bool tellsWhoThePlayerIs(const test::SentRequest& request) {
    return request.name == "checkuser" || request.name == "getUserGhost" || request.name.ends_with("graph/login") ||
           !request.http.bearerToken.empty();
}

/// A factor on the chance of each fault. Most requests are a table's polls; the few that change the screen get more
/// than their share, since they race with the player.
int exposureOf(const test::SentRequest& request) {
    const bool routine = request.name == "getplayermove" || request.name == "INSERTMOVEGAME" ||
                         request.name == "getChatGame" || request.name == "getGRInfo";
    return routine ? 1 : 3;
}

std::string withNewerVersion(const std::string& body) {
    Variables record = Variables::parse(body).value_or(Variables{});
    // A body that does not parse ends here too, as an empty record, and passes unchanged.
    if (!record["sys_prms"].present())
        return body;
    return record.set("sys_prms", record["sys_prms"].text() + ",MOB_APPID=99.0.0").encode();
}

} // namespace

struct FaultyNetwork::Exchange {
    test::SentRequest request;
    server::HttpRequest onTheWire;
    /// None once the app has had its answer, which is the first that comes.
    HttpCallback done;
};

// The lost, delayed and garbled rates are percentages that exposureOf() multiplies: a loss rate of
// 8 becomes 24 at factor 3. The repeated zeros turn garbling off in three draws out of five.
FaultyNetwork::FaultyNetwork(Scene& scene)
    : _scene(scene), _lostPercent(scene.dice.pick({0, 1, 3, 8})), _delayedPercent(scene.dice.pick({0, 4, 12, 25})),
      _repeatedPercent(scene.dice.pick({0, 3, 25})), _garbledPercent(scene.dice.pick({0, 0, 0, 3, 9})),
      _announcesUpgrade(scene.dice.oneIn(4)) {
    scene.app.network.carrier = std::bind_front(&FaultyNetwork::carry, this);
    scene.launched.connect(*this, [this] { _misledAboutPlayer = false; });
}

FaultyNetwork::~FaultyNetwork() {
    // The carrier is bound to this object and must not outlast it.
    _scene.app.network.carrier = nullptr;
}

void FaultyNetwork::restartServer(Millis outage) {
    _scene.note("the server restarts");
    _scene.app.world.restartServer();
    _downUntil = elapsed() + outage;
}

void FaultyNetwork::calm() {
    _calm = true;
    _downUntil = {};
}

void FaultyNetwork::carry(const test::SentRequest& request, HttpCallback done) {
    _scene.note("> " + request.name + " " + request.http.body.value_or(""));
    sent.notify(request);
    const auto departed = _scene.app.world.depart(request.http);
    const auto exchange =
        std::make_shared<Exchange>(Exchange{request, departed.value_or(server::HttpRequest{}), std::move(done)});
    // Fires even after an answer; fail() then finds no callback and does nothing.
    after(kHttpTimeout, [this, exchange] { fail(*exchange, "timed out"); });

    sendCopy(exchange);
    if (!_calm && _scene.dice.percent(_repeatedPercent))
        sendCopy(exchange);
}

void FaultyNetwork::sendCopy(const Ptr<Exchange>& exchange) {
    after(travelTime(*exchange), [this, exchange] {
        // Tested on arrival, so a copy sent before the restart can be refused, and one sent during
        // the outage can get through.
        if (elapsed() < _downUntil)
            fail(*exchange, "connection refused");
        else if (!loses(*exchange))
            serve(exchange);
    });
}

void FaultyNetwork::serve(const Ptr<Exchange>& exchange) {
    server::HttpRequest request = exchange->onTheWire;
    // Integer division: rates of 3 and 9 give 1 and 3 percent.
    if (!_calm && _scene.dice.percent(_garbledPercent / 3))
        request.body = garbled(request.body, _scene.dice);
    server::HttpResponse response = _scene.app.world.server().handle(request);
    served.notify(exchange->request);
    _scene.note("  served " + exchange->request.name + " " + std::to_string(response.status));
    // Applies to garbled requests too: the server may turn them down, but not with an internal
    // error.
    if (response.status >= server::status::kInternalError)
        throw Violation("the server fails on " + request.body);

    after(travelTime(*exchange), [this, exchange, response = std::move(response)] {
        // The server has already acted, so a loss here hides a request that took effect. An
        // exchange that is already answered rolls no dice.
        if (exchange->done && !loses(*exchange))
            deliver(*exchange, response);
    });
}

void FaultyNetwork::deliver(Exchange& exchange, server::HttpResponse response) {
    const bool aboutPlayer = tellsWhoThePlayerIs(exchange.request);
    // Done before the garbling, which can therefore damage the announcement as well. Calm does not
    // stop it.
    if (_announcesUpgrade && aboutPlayer)
        response.body = withNewerVersion(response.body);
    if (!_calm && _scene.dice.percent(_garbledPercent * exposureOf(exchange.request))) {
        _scene.note("  garbled:");
        response.body = garbled(std::move(response.body), _scene.dice);
        _misledAboutPlayer |= aboutPlayer;
    }
    _scene.note("< " + exchange.request.name + " " + (response.cacheable ? "" : response.body));
    // Empties done before calling it, so that another copy or the timeout cannot answer twice.
    std::exchange(exchange.done, nullptr)(_scene.app.world.arrive(std::move(response)));
}

void FaultyNetwork::fail(Exchange& exchange, const std::string& reason) {
    if (!exchange.done)
        return;
    _scene.note("< " + exchange.request.name + " " + reason);
    std::exchange(exchange.done, nullptr)({.error = reason});
}

bool FaultyNetwork::loses(Exchange& exchange) {
    if (_calm || !_scene.dice.percent(_lostPercent * exposureOf(exchange.request)))
        return false;
    // About half of the losses fail at once; the others leave the app waiting for another copy or
    // the timeout.
    if (_scene.dice.oneIn(2))
        fail(exchange, "connection reset");
    return true;
}

Millis FaultyNetwork::travelTime(const Exchange& exchange) {
    Dice& dice = _scene.dice;
    const bool delayed = !_calm && dice.percent(_delayedPercent * exposureOf(exchange.request));
    // A delay raises only the upper end, so a delayed trip can still be short. Each direction
    // draws its own time, and together they can exceed kHttpTimeout.
    return dice.between(kFrame, delayed ? dice.pick<Millis>({1s, 4s, kHttpTimeout}) : kUsualTravelTime);
}

} // namespace briscola::simulation
