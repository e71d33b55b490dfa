#pragma once

#include "server/core/Calendar.h"
#include "server/core/Http.h"
#include "server/core/Random.h"
#include "server/handlers/KnownSignIns.h"
#include "server/handlers/Options.h"
#include "server/handlers/SharedReplies.h"

#include <atomic>
#include <memory>

namespace briscola::server {

class Database;

/// The whole server but its sockets. Any thread may call it, if the clock and the random source allow that.
class Service {
public:
    /// `random` must outlive the service. Throws `std::runtime_error` when the database cannot be used.
    Service(Options options, Clock clock, RandomSource& random);
    ~Service();

    /// Answers one request, in one transaction, after any housekeeping that is due.
    HttpResponse handle(const HttpRequest& request);

    /// Whether `request` may change what is stored, and so may have to wait its turn.
    static bool writes(const HttpRequest& request);
    /// Whether `request` is a write that meets others at the same rows, as the taking of a seat does.
    static bool contends(const HttpRequest& request);
    /// Whether `request` asks for a reply that is large and shared, which may take long to build.
    static bool buildsSharedReply(const HttpRequest& request);

    /// Does what the passing of time asks for, if it has not been done yet: frees silent seats, ends deserted games,
    /// closes the championship and drops old rows. Only a server that gets no requests needs this called.
    void housekeep();

    Database& database() { return *_database; }

private:
    HttpResponse route(const HttpRequest& request, Time now);
    void housekeep(Time now);
    Time now() const;
    void log(const std::string& line) const;

    Options _options;
    Clock _clock;
    RandomSource& _random;
    std::unique_ptr<Database> _database;
    std::atomic<Time> _lastHousekeeping{};
    SharedReplies _sharedReplies;
    KnownSignIns _signIns;
};

} // namespace briscola::server
