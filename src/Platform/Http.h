#pragma once

#include "Platform/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace briscola {

/// A request that makes no progress for this long has failed.
inline constexpr Millis kHttpTimeout{20000};
/// And so has one that is not over within this long, however steadily it trickles. The largest answer, the
/// championship ladder of 20,000 players (1.6 MB), still comes over 64 KB/s; and a table's keep-alive, sent every
/// 30 s, has its outcome before the next one replaces it, so that a lost network is told at the third.
inline constexpr Millis kHttpTotalTime{25000};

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
