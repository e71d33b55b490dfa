#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace briscola::server {

/// Everything is served under this path.
inline constexpr std::string_view kBasePath = "/briscola/";

namespace status {
inline constexpr int kOk = 200;
inline constexpr int kMalformed = 400;
inline constexpr int kNotSignedIn = 401;
inline constexpr int kNotYours = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kTooLarge = 413;
inline constexpr int kTooMany = 429;
inline constexpr int kInternalError = 500;
inline constexpr int kStorageFailed = 503;
/// The database did not say in time whether a write was kept: unlike 503, it may have been.
inline constexpr int kOutcomeUnknown = 504;
} // namespace status

inline constexpr std::size_t kMaxBodySize = std::size_t{16} * 1024;

struct HttpRequest {
    std::string method; ///< "GET" or "POST".
    std::string target; ///< Path and query, such as "/briscola/m_index.php".
    std::string body;
    std::string cookie;        ///< The Cookie header.
    std::string authorization; ///< The Authorization header.
    std::string peer;          ///< The address of the other end of the connection; empty in process.
    std::string forwardedFor;  ///< The X-Forwarded-For header, by which a proxy names its client.
    /// When its last byte was read. The time that it may spend waiting for the database is counted from here. Left
    /// unset, as in process, it counts from when it is handled.
    std::chrono::steady_clock::time_point received{};
};

struct HttpResponse {
    int status = status::kOk;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string setCookie; ///< The Set-Cookie header, if any. What precedes its first ";" is the cookie to send back.
    bool cacheable = false;
};

} // namespace briscola::server
