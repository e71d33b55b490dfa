#pragma once

#include "Scene.h"

namespace briscola::simulation {

inline bool asksForQuickMatch(const test::SentRequest& request) {
    return request.name == "entra1v1" || request.name == "entra2v2";
}

/// Carries the app's requests to the server and the replies back, and on either way loses, delays, repeats and garbles
/// them. How often is decided once for the run.
class FaultyNetwork : public Object {
public:
    explicit FaultyNetwork(Scene& scene);
    ~FaultyNetwork() override;

    /// The app has sent a request, which has not got anywhere yet.
    Signal<const test::SentRequest&> sent;
    /// The server has handled a request of the app, or a copy of one.
    Signal<const test::SentRequest&> served;

    /// Whether this run garbles at all.
    bool garbles() const { return _garbledPercent > 0; }
    /// Since its launch the app has read a garbled reply about who the player is, which it cannot always tell from a
    /// true one.
    bool misledAboutPlayer() const { return _misledAboutPlayer; }

    /// The server goes down and comes back after `outage`, with nothing but its database.
    void restartServer(Millis outage);
    /// No further fault. What is under way is over within `kHttpTimeout`.
    void calm();
    /// The faults begin again.
    void stir() { _calm = false; }

private:
    struct Exchange;

    void carry(const test::SentRequest& request, HttpCallback done);
    void sendCopy(const Ptr<Exchange>& exchange);
    void serve(const Ptr<Exchange>& exchange);
    void deliver(Exchange& exchange, server::HttpResponse response);
    void fail(Exchange& exchange, const std::string& reason);
    /// Whether the message is lost: noticed at once, or only at the timeout.
    bool loses(Exchange& exchange);
    Millis travelTime(const Exchange& exchange);

    Scene& _scene;
    int _lostPercent;
    int _delayedPercent;
    int _repeatedPercent;
    int _garbledPercent;
    /// User records tell of a newer version of the app.
    bool _announcesUpgrade;
    bool _calm = false;
    bool _misledAboutPlayer = false;
    Millis _downUntil{0};
};

} // namespace briscola::simulation
