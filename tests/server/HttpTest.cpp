#include "server/transport/HttpServer.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/players/RawConnection.h"

#include <atomic>
#include <deque>
#include <functional>
#include <latch>
#include <thread>

namespace briscola::players {

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class GamesOverHttp : public ServerFixture, public testing::WithParamInterface<std::tuple<int, int>> {};
INSTANTIATE_TEST_SUITE_P(SeatsAndWinScore, GamesOverHttp,
                         testing::Combine(testing::Values(2, 4), testing::Range(1, 4)));

TEST_P(GamesOverHttp, EndWithTheRightPointsGlovesAndLadders) {
    const auto [seats, winScore] = GetParam();
    // A drawn hand, then team 1 comes within one hand of winning, and team 2 takes the game.
    std::vector<Team> winners{kDrawn};
    winners.insert(winners.end(), winScore - 1, 1);
    winners.insert(winners.end(), winScore, 2);
    server.random.rigGame(seats, 2, winners);
    overHttp();
    Players players = accounts(seats);
    for (Seat seat = 1; seat <= seats; ++seat)
        ASSERT_TRUE(players[seat - 1].quickMatch(seats, winScore, /*glove=*/seat <= 2));
    playOut(players);

    for (auto& player : players) {
        const bool gloved = player.seat() <= 2;
        const int gain = (gloved ? 4 : 2) * (teamOf(player.seat()) == 2 ? 1 : -1);
        EXPECT_EQ(player.failures(), 0);
        EXPECT_EQ(player.handNumber(), std::ssize(winners));
        EXPECT_THAT(player.score(), testing::ElementsAre(winScore - 1, winScore));
        EXPECT_EQ(player.userRecord()["mieiPunti"], kStartingPoints + gain);
        EXPECT_EQ(player.userRecord()["numgloves"], gloved ? 9 : 10);

        const std::string place = std::to_string(player.seat() == 1   ? seats
                                                 : player.seat() == 2 ? 1
                                                                      : 6 - player.seat());
        for (const auto& [query, points] : std::map<std::string, int>{
                 {"GetLadderY", kStartingPoints + gain}, {"GetLadderM", gain}, {"GetLadderW", gain}}) {
            EXPECT_THAT(player.base("q", query, {{"pid", player.id()}}).rows(),
                        testing::Contains(testing::IsSupersetOf({player.id(), std::to_string(points), place})));
        }
    }
}

server::HttpResponse echo(const server::HttpRequest& request) {
    return {.body = '<' + request.body + '>'};
}

std::function<bool(const server::HttpRequest&)> isAt(const std::string& target) {
    return [target](const server::HttpRequest& request) { return request.target == target; };
}

/// Holds each request to "/block" until it is opened, and echoes every request.
struct Gate {
    server::HttpResponse operator()(const server::HttpRequest& request) {
        if (request.target == "/block") {
            entered.count_down();
            opened.wait();
        }
        return echo(request);
    }
    server::RequestHandler handler() {
        return [this](const server::HttpRequest& request) { return (*this)(request); };
    }

    std::latch entered{1};
    std::latch opened{1};
};

std::string post(const std::string& target, const std::string& body, bool close = true) {
    return "POST " + target + " HTTP/1.1\r\n" + (close ? "Connection: close\r\n" : "") +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(Http, BrokenAndOversizedRequestsAreRefusedAndSoundOnesFramed) {
    server::HttpServer http("127.0.0.1", 0);
    http.start(2, echo);
    const auto answerTo = [&](const std::string& bytes) {
        const RawConnection connection(http.port());
        connection.send(bytes);
        return connection.rest();
    };
    const std::string post = "POST / HTTP/1.1\r\n";
    const std::string chunked = post + "Connection: close\r\nTransfer-Encoding: chunked\r\n\r\n";

    EXPECT_THAT(answerTo("\x16\x03\x01 hello\r\n\r\n"), StartsWith("HTTP/1.1 400"));
    EXPECT_THAT(answerTo(post + "Content-Length: -1\r\n\r\n"), StartsWith("HTTP/1.1 400"));
    EXPECT_THAT(answerTo(post + "Content-Length: 99999999\r\n\r\n" + std::string(50000, 'x')),
                StartsWith("HTTP/1.1 413"));
    EXPECT_THAT(answerTo(post + "Cookie: " + std::string(50000, 'x')), StartsWith("HTTP/1.1 413"));
    EXPECT_THAT(answerTo(chunked + "ffff\r\n" + std::string(50000, 'x')), StartsWith("HTTP/1.1 413"));
    EXPECT_THAT(answerTo(chunked + "1;" + std::string(50000, 'x')), StartsWith("HTTP/1.1 413"));

    EXPECT_THAT(answerTo(chunked + "1\r\na\r\n2\r\nbc\r\n0\r\n\r\n"), EndsWith("<abc>"));
    const std::string largest(server::kMaxBodySize, 'x');
    EXPECT_THAT(answerTo(post + "Content-Length: 3\r\n\r\none" + post + "Connection: close\r\nContent-Length: " +
                         std::to_string(largest.size()) + "\r\n\r\n" + largest),
                AllOf(HasSubstr("<one>HTTP/1.1 200"), EndsWith('<' + largest + '>')));
}

TEST(Http, ABodyOfUnknownFramingIsRefusedAndNeverServedAsARequest) {
    server::HttpServer http("127.0.0.1", 0, {.idle = 1s});
    http.start(1, echo);
    const std::string smuggled = "POST /smuggled HTTP/1.1\r\nContent-Length: 0\r\n\r\n";
    const std::string lastChunk = "0\r\n\r\n";
    struct Case {
        std::string codings;
        std::string body;
    };
    for (const auto& [codings, body] :
         std::vector<Case>{{"xchunked", smuggled},
                           {"identity", smuggled},
                           {"chunked, identity", smuggled},
                           {"", smuggled},
                           {" , ", smuggled},
                           {"gzip, chunked", lastChunk + smuggled},
                           {"chunked;x=1", lastChunk + smuggled},
                           {"identity\r\nTransfer-Encoding: chunked", lastChunk + smuggled},
                           {"chunked\r\nTransfer-Encoding: chunked", lastChunk + smuggled}}) {
        const RawConnection connection(http.port());
        connection.send(
            std::string("POST / HTTP/1.1\r\nTransfer-Encoding: ").append(codings).append("\r\n\r\n").append(body));
        const std::string answer = connection.rest();
        EXPECT_THAT(answer, AllOf(StartsWith("HTTP/1.1 400"), HasSubstr("Connection: close"))) << codings;
        EXPECT_EQ(answer.find("HTTP/", 1), std::string::npos) << codings;
    }
    const RawConnection connection(http.port());
    connection.send("POST / HTTP/1.1\r\nTransfer-Encoding: \tChunked \r\n\r\n2\r\nok\r\n" + lastChunk + smuggled);
    connection.finishSending();
    EXPECT_THAT(connection.rest(), AllOf(StartsWith("HTTP/1.1 200"), HasSubstr("<ok>HTTP/1.1 200")));
}

TEST(Http, SilentAndTricklingConnectionsAreCutOff) {
    // Only a connection that has been answered may wait long for its next request.
    server::HttpServer http("127.0.0.1", 0, {.request = 200ms, .idle = 5min});
    http.start(1, echo);
    const RawConnection silent(http.port());
    const RawConnection trickling(http.port());

    trickling.send("POST / HTTP/1.1\r\nContent-Length: 5000\r\n\r\n");
    int sent = 0;
    for (; sent < 5000 && trickling.send("x"); ++sent)
        std::this_thread::sleep_for(20ms);

    EXPECT_LT(sent, 5000);
    EXPECT_EQ(trickling.rest(), "");
    EXPECT_EQ(silent.rest(), "");
}

TEST(Http, PastTheLimitANewConnectionClosesTheOneThatHasWaitedLongest) {
    std::vector<std::string> log;
    server::HttpServer http("127.0.0.1", 0, {.request = 5min, .idle = 5min},
                            {.connections = 3, .log = [&](const std::string& line) { log.push_back(line); }});
    http.start(1, echo);
    const auto ask = [](Transport& player, const std::string& body) { return player({"POST", "/", body}).body; };

    auto earlier = httpTransport(http.port());
    auto later = httpTransport(http.port());
    ASSERT_EQ(ask(earlier, "1"), "<1>");
    ASSERT_EQ(ask(later, "2"), "<2>");
    std::vector<std::unique_ptr<RawConnection>> silent;
    silent.reserve(4);
    for (int i = 0; i < 4; ++i)
        silent.push_back(std::make_unique<RawConnection>(http.port()));
    // Each silent one closed the one before it, and never a player's.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(silent[i]->rest(), "") << i;
    EXPECT_EQ(ask(earlier, "3"), "<3>");
    EXPECT_EQ(ask(later, "4"), "<4>");

    // A newcomer closes the last silent one, and then the player that has waited longest.
    auto newcomer = httpTransport(http.port());
    EXPECT_EQ(ask(newcomer, "5"), "<5>");
    EXPECT_EQ(silent[3]->rest(), "");
    auto another = httpTransport(http.port());
    EXPECT_EQ(ask(another, "6"), "<6>");
    EXPECT_THAT(ask(earlier, "7"), Not(HasSubstr("<7>"))) << "closed";
    EXPECT_EQ(ask(later, "8"), "<8>");
    EXPECT_THAT(log, ElementsAre(HasSubstr("3 connections are open, the most allowed")));
}

TEST(Http, SlowAndUnfinishedRequestsHoldNobodyUpAndAreAnsweredBeforeTheServerStops) {
    std::latch entered(1);
    std::latch released(1);
    const auto handler = [&](const server::HttpRequest& request) {
        if (isAt("/slow")(request)) {
            entered.count_down();
            released.wait();
        }
        return isAt("/peer")(request) ? server::HttpResponse{.body = request.peer + " for " + request.forwardedFor}
                                      : echo(request);
    };
    auto http = std::make_unique<server::HttpServer>("127.0.0.1", 0, server::Timeouts{.request = 5min, .idle = 5min});
    http->start(1, handler, {{.takes = isAt("/slow")}, {.takes = isAt("/peer")}});
    const RawConnection idle(http->port());
    const RawConnection slow(http->port());
    const RawConnection unfinished(http->port());
    slow.send("POST /slow HTTP/1.1\r\nContent-Length: 4\r\n\r\nslow");
    unfinished.send("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nha");
    entered.wait();
    EXPECT_EQ(httpTransport(http->port())({"POST", "/", "other"}).body, "<other>");
    const RawConnection proxy(http->port());
    proxy.send("GET /peer HTTP/1.1\r\nX-Forwarded-For: 192.0.2.1\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(proxy.rest(), EndsWith("127.0.0.1 for 192.0.2.1")) << "a second lane";

    const std::jthread stopper([&] { http.reset(); });
    EXPECT_EQ(idle.rest(), "");
    released.count_down();
    unfinished.send("lf");
    EXPECT_THAT(slow.rest(), AllOf(HasSubstr("Connection: close"), EndsWith("<slow>")));
    EXPECT_THAT(unfinished.rest(), EndsWith("<half>"));
}

TEST(Http, ARequestOnceReadIsAnsweredHoweverLongItTakesButItsReplyMustBeTaken) {
    const std::string large(32 << 20, 'x');
    const auto handler = [&](const server::HttpRequest& request) {
        if (request.target == "/large")
            return server::HttpResponse{.body = large};
        std::this_thread::sleep_for(1s);
        return echo(request);
    };
    server::HttpServer http("127.0.0.1", 0, {.request = 300ms, .idle = 5min});
    http.start(1, handler, {{.takes = isAt("/lane")}, {.takes = isAt("/large")}});
    for (const std::string where : {"lane", "worker"}) {
        const RawConnection connection(http.port());
        connection.send(post('/' + where, where));
        EXPECT_THAT(connection.rest(), EndsWith('<' + where + '>'));
    }

    // A client that does not read what it asked for holds its connection no longer than the time of a request.
    const RawConnection stalling(http.port());
    stalling.send(post("/large", ""));
    std::this_thread::sleep_for(3s);
    EXPECT_LT(stalling.rest().size(), large.size());
}

TEST(Http, ARequestIsStampedWithTheMomentItsLastByteWasRead) {
    Gate gate;
    const auto handler = [&](const server::HttpRequest& request) {
        const auto waited = std::chrono::steady_clock::now() - request.received;
        return request.target == "/block" ? gate(request)
                                          : server::HttpResponse{.body = std::to_string(waited / 1ms) + " ms"};
    };
    // The lane is asked once the whole request is read, so the stamp comes before the pause below begins.
    std::latch read(1);
    const auto takes = [&](const server::HttpRequest& request) {
        if (request.target == "/")
            read.count_down();
        return true;
    };
    server::HttpServer http("127.0.0.1", 0);
    http.start(1, handler, {{.takes = takes}});
    const RawConnection blocker(http.port());
    blocker.send(post("/block", "block"));
    gate.entered.wait();
    const RawConnection stamped(http.port());
    stamped.send(post("/", ""));
    read.wait();
    std::this_thread::sleep_for(300ms);
    gate.opened.count_down();
    const std::string answer = stamped.rest();
    const int waited = std::stoi(answer.substr(answer.rfind("\r\n") + 2));
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 60'000);
}

TEST(Http, ARequestWhoseClientHasGoneBeforeItsTurnIsNotRun) {
    for (const auto& [how, hangUp] : std::vector<std::pair<std::string, std::function<void(RawConnection&)>>>{
             {"hung up", [](RawConnection& connection) { connection.finishSending(); }},
             {"reset", [](RawConnection& connection) { connection.reset(); }}}) {
        Gate gate;
        std::latch queued(1);
        std::atomic<int> runs{0};
        const auto handler = [&](const server::HttpRequest& request) {
            runs += request.target == "/gone" ? 1 : 0;
            return gate(request);
        };
        const auto takes = [&](const server::HttpRequest& request) {
            if (request.target == "/gone")
                queued.count_down();
            return true;
        };
        server::HttpServer http("127.0.0.1", 0);
        http.start(1, handler, {{.takes = takes}});
        const RawConnection blocker(http.port());
        blocker.send(post("/block", "block"));
        gate.entered.wait();
        RawConnection gone(http.port());
        gone.send(post("/gone", "gone"));
        queued.wait();
        hangUp(gone);
        gate.opened.count_down();

        // The one thread of the lane takes its requests in turn.
        const RawConnection later(http.port());
        later.send(post("/later", "later"));
        EXPECT_THAT(later.rest(), EndsWith("<later>")) << how;
        EXPECT_THAT(blocker.rest(), EndsWith("<block>")) << how;
        EXPECT_EQ(runs, 0) << how;
    }
}

TEST(Http, UnderAFloodOfConnectionsEveryRequestThatRunsIsAnswered) {
    std::atomic<int> runs{0};
    const auto handler = [&](const server::HttpRequest& request) {
        ++runs;
        if (request.target == "/lane")
            std::this_thread::sleep_for(2ms);
        return echo(request);
    };
    server::HttpServer http("127.0.0.1", 0, {}, {.connections = 8});
    http.start(2, handler, {{.takes = isAt("/lane"), .threads = 2}});

    std::atomic<bool> flooding{true};
    std::vector<std::jthread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&] {
            std::deque<RawConnection> silent;
            while (flooding) {
                try {
                    silent.emplace_back(http.port());
                } catch (const std::runtime_error&) {
                }
                if (silent.size() > 16)
                    silent.pop_front();
            }
        });
    }
    std::atomic<int> answered{0};
    std::atomic<int> asked{0};
    {
        std::vector<std::jthread> players;
        for (int i = 0; i < 4; ++i) {
            players.emplace_back([&, i] {
                for (int request = 0; request < 100; ++request) {
                    const RawConnection connection(http.port());
                    connection.send(post(request % 2 == 0 ? "/lane" : "/", std::to_string(i)));
                    ++asked;
                    answered += connection.rest().ends_with('<' + std::to_string(i) + '>') ? 1 : 0;
                }
            });
        }
    }
    flooding = false;
    threads.clear();
    EXPECT_EQ(runs, answered) << "of " << asked;
    EXPECT_GT(answered, 0);
}

TEST(Http, PastTheLimitTheConnectionClosedIsNeverOneWhoseRequestHasCome) {
    Gate gate;
    server::HttpServer http("127.0.0.1", 0, {.request = 5min, .idle = 5min}, {.connections = 3});
    http.start(1, gate.handler());
    const RawConnection waiting(http.port());
    waiting.send(post("/", "1", false));
    ASSERT_THAT(waiting.receive(), EndsWith("<1>"));
    const RawConnection younger(http.port());
    younger.send(post("/", "2", false));
    ASSERT_THAT(younger.receive(), EndsWith("<2>"));

    // While the thread is busy, the longest waiting player sends its next request, and a newcomer comes.
    const RawConnection blocker(http.port());
    blocker.send(post("/block", "block"));
    gate.entered.wait();
    waiting.send(post("/", "3"));
    const RawConnection newcomer(http.port());
    std::this_thread::sleep_for(200ms);
    gate.opened.count_down();
    newcomer.send(post("/", "4"));
    EXPECT_THAT(newcomer.rest(), EndsWith("<4>"));
    EXPECT_THAT(waiting.rest(), EndsWith("<3>"));
    EXPECT_EQ(younger.rest(), "");
    EXPECT_THAT(blocker.rest(), EndsWith("<block>"));
}

TEST(Http, PastTheLimitANewcomerClosesAConnectionThatWaitsOnAnotherThread) {
    Gate gate;
    server::HttpServer http("127.0.0.1", 0, {.request = 5min, .idle = 5min}, {.connections = 2});
    // The connections are dealt to the two threads in turn.
    http.start(2, gate.handler(), {{.takes = isAt("/block")}});
    const RawConnection busy(http.port());
    busy.send(post("/block", "block"));
    gate.entered.wait();
    const RawConnection waiting(http.port());
    waiting.send(post("/", "1", false));
    ASSERT_THAT(waiting.receive(), EndsWith("<1>"));
    // The reply may reach the client a moment before its thread counts the connection as waiting again.
    std::this_thread::sleep_for(200ms);

    const RawConnection newcomer(http.port());
    newcomer.send(post("/", "2"));
    EXPECT_THAT(newcomer.rest(), EndsWith("<2>"));
    gate.opened.count_down();
    EXPECT_EQ(waiting.rest(), "");
    EXPECT_THAT(busy.rest(), EndsWith("<block>"));
}

} // namespace

} // namespace briscola::players
