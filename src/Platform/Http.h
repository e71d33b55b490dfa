#pragma once

#include "Platform/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace briscola {

/// A request that makes no progress for this long has failed.
inline constexpr Millis kHttpTimeout{20000};

/// An amount of an answer over a span of time.
struct HttpRate {
    std::size_t bytes;
    Millis per;
};

/// An answer still coming that has brought less of its body than `bytes` over the last `per` has failed, however
/// long it has run; its pace is looked at every quarter of `per`. So an answer of any length comes whole while it
/// comes steadily: the championship ladder of 20,000 players (1.6 MB) takes 33 s at 48 KB/s, a slow phone link. A
/// trickle of a byte a second fails within 25 s, and an answer shorter than `bytes` that is not over within `per`
/// fails then, whatever its pace. A table's keep-alive, sent every 30 s, is answered in about 100 bytes, and in about
/// 1.2 KB when the first ones of a game of four name the seats, which still comes within 24 s at the least rate: so
/// each has its outcome before the next one replaces it, and a lost network is told at the third.
inline constexpr HttpRate kHttpLeastRate{.bytes = 1024, .per = Millis{20000}};

struct HttpRequest {
    std::string url;
    /// With a form-encoded body the request is a POST, without one a GET.
    std::optional<std::string> body;
    std::string bearerToken;
    /// A longer answer is a failure, and no more of it is ever held.
    std::size_t maxBytes = std::size_t{8} * 1024 * 1024;
};

struct HttpResponse {
    /// 0 when no whole answer came.
    int status = 0;
    std::string body;
    /// Why no whole answer came.
    std::string error;

    /// Anything else is an I/O failure.
    bool ok() const { return status >= 200 && status < 300; }
    std::string failureText() const { return error.empty() ? "HTTP " + std::to_string(status) : error; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

/// Carries requests and keeps their cookies.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    /// Calls `done` once, later, from the event loop.
    virtual void send(const HttpRequest& request, HttpCallback done) = 0;
};

/// The request goes out whatever becomes of `owner`; only the callback ends with it.
void fetch(const HttpRequest& request, const Object& owner, HttpCallback done);
void sendAndForget(const HttpRequest& request);

/// Whether `url` is an http or https address with a host: the only kind taken from outside.
bool isWebAddress(std::string_view url);

} // namespace briscola
