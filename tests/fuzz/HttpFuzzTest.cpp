#include "Campaign.h"
#include "Mutator.h"
#include "common/Text.h"
#include "server/transport/HttpServer.h"
#include "tests/support/players/RawConnection.h"
#include "tests/support/players/TestServer.h"

#include <gmock/gmock.h>

namespace briscola::fuzz {
namespace {

constexpr int kConnectionsOfASeed = 100;

std::vector<std::string> soundRequests(const players::Client& player) {
    const std::string post = "POST /briscola/m_index.php HTTP/1.1\r\nHost: a\r\nCookie: " + player.cookie() + "\r\n";
    return {post + "Content-Length: 19\r\n\r\nstoreprocedure=ping",
            post + "Expect: 100-continue\r\nContent-Length: 27\r\n\r\nstoreprocedure=getUserGhost",
            post + "Transfer-Encoding: chunked\r\n\r\nf;a=\"b\"\r\nstoreprocedure=\r\n4\r\nping\r\n0\r\nA: b\r\n\r\n",
            "GET /briscola/graph/v3.3/me HTTP/1.1\r\nAuthorization: Bearer " + player.accessToken() + "\r\n\r\n",
            "GET /briscola/graph/1/picture HTTP/1.0\r\nConnection: keep-alive, upgrade\r\nA: b\r\n folded\r\n\r\n",
            "HEAD /briscola/terms HTTP/1.1\r\nConnection: close\r\n\r\n"};
}

/// One of the lines is spoilt, repeated or dropped.
std::string withSpoiltLine(Mutator& mutator, const std::string& request) {
    const std::vector<std::string> lines = split(replaceAll(request, "\r", ""), '\n');
    const std::string& line = mutator.pick(lines);
    const std::array replacements{mutator.value(line), line + "\r\n" + mutator.pick(lines), std::string()};
    return std::string(request).replace(request.find(line), line.size(), mutator.pick(replacements));
}

/// Sends a few requests in a row, in pieces of any size.
void sendSpoilt(Mutator& mutator, const players::RawConnection& connection, const std::vector<std::string>& sound) {
    std::string bytes;
    do {
        const std::string& request = mutator.pick(sound);
        const std::array forms{request, mutator.bytes(request), withSpoiltLine(mutator, request)};
        bytes += mutator.pick(forms);
    } while (mutator.oneIn(2));
    for (std::size_t sent = 0, size = 0; sent < bytes.size(); sent += size) {
        size = 1 + mutator.below(bytes.size());
        connection.send(bytes.substr(sent, size));
    }
}

TEST(Fuzz, Http) {
    players::TestServer server([] { return server::Time(std::chrono::years(57)); });
    players::ScriptedPlayer bystander = server.account("Bruno");
    const std::vector<std::string> sound = soundRequests(bystander);
    server::HttpServer http("127.0.0.1", 0);
    http.start(2, server.transport(), {{.takes = server::Service::writes}});
    bystander.setTransport(players::httpTransport(http.port()));

    forEachSeed(10, [&](unsigned seed) {
        Mutator mutator(seed, 4 * server::kMaxBodySize);
        for (int count = 0; count < kConnectionsOfASeed; ++count) {
            const players::RawConnection connection(http.port());
            sendSpoilt(mutator, connection, sound);
            if (mutator.oneIn(5))
                continue; // Hangs up without reading.
            connection.finishSending();
            const std::string answer = connection.rest();
            EXPECT_TRUE(answer.empty() || answer.starts_with("HTTP/1.1 ")) << answer;
            EXPECT_THAT(answer, testing::Not(testing::HasSubstr("HTTP/1.1 5")));
        }
        EXPECT_TRUE(bystander.userRecord().ok());
    });
}

} // namespace
} // namespace briscola::fuzz
