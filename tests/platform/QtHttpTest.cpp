#include "Platform/Qt/QtHttp.h"

#include "support/device/Device.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <atomic>
#include <malloc.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace briscola::test {
namespace {

/// The real transport against a socket that answers with given bytes.
struct RealHttp : testing::Test, Device {
    RealHttp() {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                received += socket->readAll().toStdString();
                if (!answer.empty() && received.find("\r\n\r\n") != std::string::npos) {
                    socket->write(answer.c_str());
                    socket->disconnectFromHost();
                }
            });
        });
    }

    HttpResponse exchange(QtHttp& http, std::string bytes) {
        answer = std::move(bytes);
        received.clear();
        HttpResponse result;
        QEventLoop loop;
        http.send({.url = "http://127.0.0.1:" + std::to_string(server.serverPort()), .maxBytes = 10},
                  [&](const HttpResponse& response) {
                      result = response;
                      loop.quit();
                  });
        loop.exec();
        return result;
    }

    QTcpServer server;
    std::string answer;
    std::string received;
};

TEST_F(RealHttp, KeepsCookiesAndReportsEveryIncompleteOrRefusedAnswerAsAFailure) {
    QtHttp http;
    const std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const HttpResponse good = exchange(http, header + "Set-Cookie: id=42\r\nContent-Length: 3\r\n\r\n1=0");
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(good.body, "1=0");

    EXPECT_EQ(exchange(http, "HTTP/1.1 401 No\r\nConnection: close\r\nContent-Length: 3\r\n\r\n1=0").status, 401);
    EXPECT_THAT(received, testing::HasSubstr("Cookie: id=42"));
    EXPECT_FALSE(exchange(http, header + "Content-Length: 9\r\n\r\n1=0").ok());
    EXPECT_FALSE(exchange(http, header + "Content-Length: 11\r\n\r\n1=123456789").ok());

    QtHttp impatient(50ms);
    EXPECT_FALSE(exchange(impatient, "").ok());
}

/// How a `StreamingServer` answers: a chunk of `lead` bytes at once, if any, then a chunk of `chunk` bytes every
/// `pause`, as fast as the socket takes them when `pause` is zero, until the body has `total` bytes; then `ending`.
struct Stream {
    enum class Ending { Finish, Drop, Hold };

    std::size_t chunk;
    Millis pause;
    std::size_t total;
    Ending ending = Ending::Finish;
    std::size_t lead = 0;
};

/// Answers one request, on a thread of its own, with a chunked answer that comes as `Stream` says.
class StreamingServer {
public:
    explicit StreamingServer(const Stream& stream) : _listener(::socket(AF_INET, SOCK_STREAM, 0)), _stream(stream) {
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof address;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_listener, 1) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback socket");
        _port = ntohs(address.sin_port);
        _thread = std::jthread([this](const std::stop_token& stop) { serve(stop); });
    }
    StreamingServer(const StreamingServer&) = delete;
    StreamingServer& operator=(const StreamingServer&) = delete;
    ~StreamingServer() {
        // Either may be waiting for the other end.
        _thread.request_stop();
        ::shutdown(_listener, SHUT_RDWR);
        ::shutdown(_connection, SHUT_RDWR);
        _thread.join();
        ::close(_connection);
        ::close(_listener);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }
    /// Of the body, as far as the socket has taken it.
    std::size_t sent() const { return _sent; }

private:
    void serve(const std::stop_token& stop) {
        const int connection = _connection = ::accept(_listener, nullptr, nullptr);
        if (connection < 0)
            return;
        // So that what the socket has taken is close to what the other end has.
        const int sendBuffer = 64 * 1024;
        ::setsockopt(connection, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
        std::string request;
        for (char buffer[4096]; request.find("\r\n\r\n") == std::string::npos;) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        bool open = put(connection, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        if (open && _stream.lead > 0) {
            open = put(connection, chunkOf(_stream.lead));
            _sent += _stream.lead;
        }
        const std::string chunk = chunkOf(_stream.chunk);
        while (open && !stop.stop_requested() && _sent < _stream.total) {
            open = put(connection, chunk);
            _sent += _stream.chunk;
            std::this_thread::sleep_for(_stream.pause);
        }
        if (open && _stream.ending == Stream::Ending::Finish)
            put(connection, "0\r\n\r\n");
        while (_stream.ending == Stream::Ending::Hold && !stop.stop_requested())
            std::this_thread::sleep_for(10ms);
        ::shutdown(connection, SHUT_RDWR);
    }

    static std::string chunkOf(std::size_t bytes) {
        std::ostringstream size;
        size << std::hex << bytes << "\r\n";
        return size.str() + std::string(bytes, 'x') + "\r\n";
    }

    static bool put(int connection, const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t wrote = ::send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (wrote <= 0)
                return false;
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    }

    int _listener;
    std::uint16_t _port = 0;
    Stream _stream;
    std::atomic<int> _connection = -1;
    std::atomic<std::size_t> _sent = 0;
    std::jthread _thread;
};

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = kKiB * kKiB;
constexpr std::size_t kBigChunk = 64 * kKiB;

/// The transport with a main thread that is also busy drawing, as the app's is.
struct StreamedHttp : testing::Test, Device {
    StreamedHttp() {
        QObject::connect(&frames, &QTimer::timeout, [] { std::this_thread::sleep_for(2ms); });
        frames.start(0);
    }

    /// What `http` makes of `server`'s answer, or nothing if it has none within `patience`.
    std::optional<HttpResponse> fetch(const StreamingServer& server, std::size_t maxBytes, Millis patience) {
        std::optional<HttpResponse> result;
        QEventLoop loop;
        QTimer::singleShot(patience, &loop, &QEventLoop::quit);
        http.send({.url = server.url(), .body = "1=0", .maxBytes = maxBytes}, [&](const HttpResponse& response) {
            result = response;
            loop.quit();
        });
        loop.exec();
        return result;
    }

    QTimer frames;
    QtHttp http{500ms, {.bytes = kKiB, .per = 1s}};
};

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitiser's runtime, whose allocator stands in for malloc's.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(); // NOLINT(bugprone-reserved-identifier)
#endif

/// Bytes in live allocations.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(StreamedHttp, TakesALargeAnswerOfExactlyItsLimitWhole) {
    StreamingServer ladder({.chunk = kBigChunk, .pause = 0ms, .total = 4 * kMiB});
    const auto response = fetch(ladder, 4 * kMiB, 10s);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->ok()) << response->error;
    EXPECT_EQ(response->body, std::string(4 * kMiB, 'x'));
}

TEST_F(StreamedHttp, CutsAFastEndlessAnswerAtItsLimitWhileTheRestWaitsInTheSocket) {
    // What the receiving socket and Qt may hold beside what the transport has taken, the sender's buffer being small.
    constexpr std::size_t kInFlight = kMiB;
    StreamingServer flood({.chunk = kBigChunk, .pause = 0ms, .total = 64 * kMiB, .ending = Stream::Ending::Drop});
    const auto response = fetch(flood, kMiB, 10s);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, "the answer is too long");
    EXPECT_LT(flood.sent(), kMiB + kInFlight);
}

// As a move that is sent again and again to a server that floods each answer.
TEST_F(StreamedHttp, KeepsNothingOfTheAnswersItHasCutOff) {
    constexpr int kAttempts = 8;
    std::size_t before = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        StreamingServer flood({.chunk = kBigChunk, .pause = 0ms, .total = 64 * kMiB, .ending = Stream::Ending::Drop});
        EXPECT_EQ(fetch(flood, kMiB, 10s).value_or(HttpResponse{}).error, "the answer is too long");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (attempt == 0)
            before = heapInUse();
    }
    EXPECT_LT(heapInUse(), before + kMiB);
}

// The least rate here is 1 KiB a second, and a span of it as long as the total time that each answer once had.
TEST_F(StreamedHttp, TakesAnAnswerOfAnyLengthThatKeepsToTheLeastRateAndNoOther) {
    using enum Stream::Ending;
    const struct {
        std::string_view what;
        Stream stream;
        bool whole;
    } cases[] = {
        {"steady, well above the rate, for three spans", {.chunk = kKiB, .pause = 50ms, .total = 60 * kKiB}, true},
        {"steady, below the rate", {.chunk = 64, .pause = 100ms, .total = 60 * kKiB}, false},
        {"a trickle", {.chunk = 1, .pause = 100ms, .total = kMiB}, false},
        {"a trickle after a fast start", {.chunk = 1, .pause = 100ms, .total = kMiB, .lead = 64 * kKiB}, false},
        {"stalled", {.chunk = kKiB, .pause = 0ms, .total = 8 * kKiB, .ending = Hold}, false},
    };
    for (const auto& [what, stream, whole] : cases) {
        SCOPED_TRACE(what);
        StreamingServer server(stream);
        const auto response = fetch(server, kMiB, 10s);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->ok(), whole) << response->error;
        EXPECT_EQ(response->body.size(), whole ? stream.total : 0);
        EXPECT_EQ(response->body.find_first_not_of('x'), std::string::npos);
    }
}

} // namespace
} // namespace briscola::test
