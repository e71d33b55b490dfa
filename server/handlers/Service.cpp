#include "server/handlers/Service.h"

#include "server/handlers/Graph.h"
#include "server/handlers/Housekeeping.h"
#include "server/handlers/Pages.h"
#include "server/handlers/Routes.h"
#include "server/storage/Database.h"

namespace briscola::server {

namespace {

constexpr std::string_view kLoginPath = "graph/login";
constexpr std::string_view kProfilePath = "graph/v3.3/me";

/// Relative to the base address and without the query. A path outside the base address matches nothing.
std::string_view pathOf(const HttpRequest& request) {
    const auto path = std::string_view(request.target).substr(0, request.target.find('?'));
    return path.starts_with(kBasePath) ? path.substr(kBasePath.size()) : "/";
}

std::optional<EntryPoint> entryPointAt(std::string_view path) {
    if (path.empty())
        return EntryPoint::Base;
    return path == "m_index.php" ? std::optional(EntryPoint::Phone) : std::nullopt;
}

HttpResponse refusalResponse(int status, const std::string& reason) {
    return {.status = status, .body = reason + '\n'};
}

bool isLoopback(std::string_view address) {
    return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

/// The other end of the connection, or the client that a proxy on this machine names last, the one it saw itself.
std::string clientOf(const HttpRequest& request) {
    if (request.forwardedFor.empty() || !isLoopback(request.peer))
        return request.peer;
    const std::string_view last = std::string_view(request.forwardedFor).substr(request.forwardedFor.rfind(',') + 1);
    const auto start = last.find_first_not_of(' ');
    return start == std::string_view::npos ? request.peer
                                           : std::string(last.substr(start, last.find(' ', start) - start));
}

/// What `request` asks for, by the name of its request; never a value that it carries, nor a path that the client
/// chose, so that the log holds as many lines as there are kinds.
std::string kindOf(const HttpRequest& request) {
    const std::string_view path = pathOf(request);
    const auto entryPoint = entryPointAt(path);
    const std::string_view name = entryPoint ? routeName(*entryPoint, request.body) : path == kLoginPath ? path : "";
    return name.empty() ? "of no known kind" : std::string(name);
}

} // namespace

Service::Service(Options options, Clock clock, RandomSource& random)
    : _options(std::move(options)), _clock(std::move(clock)), _random(random),
      _database(std::make_unique<Database>(_options.db, _options.storageFault, _options.storagePatience,
                                           [this](const std::string& line) { log(line); })) {}

Service::~Service() = default;

HttpResponse Service::handle(const HttpRequest& request) {
    // The time spent waiting for a thread counts too, and so does any housekeeping that falls to this request.
    const auto received = request.received == std::chrono::steady_clock::time_point{} ? std::chrono::steady_clock::now()
                                                                                      : request.received;
    const Database::DeadlineScope deadline(received + _options.storagePatience);
    const Time time = now();
    housekeep(time);
    try {
        return route(request, time);
    } catch (const Refusal& refusal) {
        return refusalResponse(refusal.status(), refusal.what());
    } catch (const StorageOutcomeUnknown& error) {
        // Not a refusal: it may have been kept. Whether it was is left for the operator to find out, who needs to know
        // which request it was.
        log(std::string("outcome unknown: ") + error.what() + ", in a request " + kindOf(request));
        return refusalResponse(status::kOutcomeUnknown, "whether it was done is unknown");
    } catch (const StorageError& error) {
        log(std::string("storage failed: ") + error.what());
        return refusalResponse(status::kStorageFailed, "storage failed");
    } catch (const std::exception& error) {
        // One request that trips over a fault must not take every other game down with it.
        log(std::string("request failed: ") + error.what());
        return refusalResponse(status::kInternalError, "internal error");
    }
}

HttpResponse Service::route(const HttpRequest& request, Time now) {
    if (request.body.size() > kMaxBodySize)
        throw Refusal(status::kTooLarge, "the request is too large");

    const std::string_view path = pathOf(request);
    const Environment environment{_options, _random, now, _sharedReplies, _signIns, clientOf(request)};
    if (request.method == "POST") {
        if (const auto entryPoint = entryPointAt(path))
            return dispatch(*_database, environment, *entryPoint, request);
        if (path == kLoginPath)
            return graphLogin(*_database, environment, request);
    } else if (request.method == "GET") {
        if (path == kProfilePath)
            return graphProfile(*_database, environment, request);
        if (auto page = fixedPage(path))
            return std::move(*page);
    }
    throw Refusal(status::kNotFound, "there is nothing at this address");
}

bool Service::writes(const HttpRequest& request) {
    const std::string_view path = pathOf(request);
    const auto entryPoint = entryPointAt(path);
    if (!entryPoint)
        return path == kLoginPath;
    const auto access = routeAccess(*entryPoint, request.body);
    return access == Access::Write || access == Access::Contended || access == Access::Presence;
}

bool Service::contends(const HttpRequest& request) {
    const auto entryPoint = entryPointAt(pathOf(request));
    return entryPoint && routeContends(*entryPoint, request.body);
}

bool Service::buildsSharedReply(const HttpRequest& request) {
    const auto entryPoint = entryPointAt(pathOf(request));
    return entryPoint && routeBuildsSharedReply(*entryPoint, request.body);
}

void Service::housekeep() {
    housekeep(now());
}

void Service::housekeep(Time now) {
    // The first comparison keeps the busy path from writing to memory that all threads share.
    if (_lastHousekeeping.load() == now)
        return;
    const Time last = _lastHousekeeping.exchange(now);
    if (last == now)
        return;
    try {
        _database->transact(Access::Write, [&](Transaction& sql) { keepHouse(sql, last, now); });
    } catch (const StorageError& error) {
        log(std::string("housekeeping failed: ") + error.what());
    }
}

Time Service::now() const {
    return std::chrono::floor<std::chrono::seconds>(_clock());
}

void Service::log(const std::string& line) const {
    if (_options.log)
        _options.log(line);
}

} // namespace briscola::server
