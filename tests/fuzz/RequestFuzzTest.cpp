#include "Campaign.h"
#include "Mutator.h"
#include "common/Text.h"
#include "tests/support/players/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace briscola::fuzz {
namespace {

using namespace std::chrono_literals;
using players::Pace;
using players::ScriptedPlayer;
using server::HttpRequest;
using server::HttpResponse;

constexpr int kAttackers = 6;
constexpr int kMutantsOfARequest = 3;

/// The requests that a scripted player does not send by itself: kind, name, and the variables beside the sender's id.
struct Errand {
    std::string kind;
    std::string name;
    Variables variables;
};

std::vector<Errand> errands() {
    const Variables championship{{"CAMPID", 2027'03'01}, {"miapos", 1}};
    std::vector<Errand> all{{"", "ping"},
                            {"", "getServerDate"},
                            {"", "compensaClass"},
                            {"", "checkuser", {{"name", "Anna Rossi"}}},
                            {"sp", "firstLogin"},
                            {"sp", "xprm"},
                            {"sp", "UPDATETIMER", {{"numtimer", 20}}},
                            {"sp", "CREATEGAME_1", {{"gtype", 1}, {"ws", 2}, {"isPassword", 0}}},
                            {"sp", "ACQUISTAGUANTI", {{"NUMGUANTI", 30}, {"CREDITI", 1200}}},
                            {"q", "setUserDeck", {{"DECKTYPE", "P"}}},
                            {"q", "getuseraction"},
                            {"q", "getVotiRicevuti"}};
    for (const char* name : {"getCampCurr", "getCampTerminato", "refreshUserInfoCamp", "getladderCampionatoParziale",
                             "getladderCampionatoFinale", "getMyHistory"})
        all.push_back({"sp", name, championship});
    for (const std::string ladder : {"Y", "M", "W", "YMypos", "MMypos", "WMypos"}) {
        all.push_back({"q", "GetLadder" + ladder});
        all.push_back({"q", "FGetLadder" + ladder, {{"friendlist", "1,2,3"}}});
    }
    return all;
}

/// By its status, or in one of the protocol's own ways. A barred player's request for a quick match ("0" beside
/// "AUTHOK") is none: the app pays its glove all the same, so the server takes note of the request.
bool isRefusal(const HttpResponse& response) {
    const Variables reply = Variables::parse(response.body).value_or(Variables());
    return response.status != server::status::kOk || reply[0] == "NOK" || reply["result"] == 0 ||
           reply["@AUTHOK"] == 0 || (reply["AUTHOK"].present() && !reply[0].present()) ||
           reply[-1].text().find(' ') != std::string::npos;
}

/// Signed-in players go about real games, and send spoilt copies ahead of each of their requests. They know the ids of
/// two bystanders and of their game, but not their cookies.
class Siege {
public:
    explicit Siege(unsigned seed)
        : _mutator(seed, server::kMaxBodySize),
          _server([this] { return _now; }, {.db = ":memory:", .allowDebugLogin = seed % 2 == 1}, seed) {
        seatBystanders();
        for (int number = 0; number < kAttackers; ++number)
            addAttacker(/*guest=*/number == 0);
    }

    void run() {
        // The championship's last window closes meanwhile.
        while (!_bystanders[0].over() || !_bystanders[1].over()) {
            ASSERT_FALSE(testing::Test::HasFailure());
            for (ScriptedPlayer& bystander : _bystanders)
                bystander.step();
            attackAfter(1s);
            ASSERT_EQ(_bystanders[0].failures() + _bystanders[1].failures(), 0);
        }
        EXPECT_EQ(_server.game(_bystanders[0].gameId()).state, server::GameState::PlayedOut);
        // Games are deserted, the championship is counted and goes, and the guests are dropped.
        for (const auto leap : {1min, 6min, 20min, 30 * 60min, 8 * 24 * 60min, 91 * 24 * 60min})
            attackAfter(leap);
    }

private:
    void seatBystanders() {
        for (const char* name : {"Bruno", "Carla"}) {
            ScriptedPlayer& bystander = _bystanders.emplace_back(_server.account(name, Pace::instant()));
            bystander.quickMatch(2, 2);
            _mutator.learn(bystander.id());
            _bystanderMarks.push_back(' ' + bystander.id() + ' ');
        }
        const std::string game = std::to_string(_bystanders[0].gameId());
        _mutator.learn(game);
        for (std::string table : {"\ngames ", "\nhands ", "\nseats ", "\nchat "})
            _bystanderMarks.push_back(table.append(game).append(" "));
        _bystandersDeck = _server.hand(_bystanders[0].gameId(), 1).deck;
    }

    void addAttacker(bool guest) {
        const auto transport = [this](const HttpRequest& request) {
            for (int mutant = 0; mutant < kMutantsOfARequest; ++mutant)
                send(spoilt(request));
            send(impersonating(request));
            return send(request);
        };
        ScriptedPlayer& attacker = _attackers.emplace_back(
            transport, [this] { return _now; }, Pace::instant());
        takeStock();
        if (guest)
            attacker.signInAsGuest();
        else
            attacker.signIn("Mallory");
        _server.editPlayer(attacker.id(), [](server::Player& player) { player.coins = 3000; });
        _mutator.learn(attacker.id());
    }

    void attackAfter(std::chrono::seconds pause) {
        _now += pause;
        _server.service().housekeep();
        takeStock();
        for (ScriptedPlayer& attacker : _attackers) {
            attacker.step();
            const bool idle = attacker.phase() == ScriptedPlayer::Phase::Home || attacker.over();
            if (idle && _mutator.oneIn(2))
                takeSeat(attacker);
            else if (pause > 1s || _mutator.oneIn(6))
                digress(attacker);
        }
    }

    void takeSeat(ScriptedPlayer& attacker) {
        if (_mutator.oneIn(3))
            attacker.championshipMatch();
        else
            attacker.quickMatch(_mutator.oneIn(2) ? 2 : 4, _mutator.oneIn(8) ? 2 : 1, _mutator.oneIn(2));
        _mutator.learn(std::to_string(attacker.gameId()));
    }

    void digress(ScriptedPlayer& attacker) {
        const std::vector<std::function<void()>> whims{[&] { attacker.say("No"); },
                                                       [&] { attacker.claim(); },
                                                       [&] { attacker.leave(); },
                                                       [&] { attacker.abandon(); },
                                                       [&] { attacker.silent = !attacker.silent; },
                                                       [&] { fetchPages(attacker); }};
        if (_mutator.oneIn(3))
            return _mutator.pick(whims)();
        auto [kind, name, variables] = _errands.at(_errandsRun++ % _errands.size());
        for (const char* sender : {"PLAYERID", "pid", "PID", "fbid", "FBID", "FINAL", "p1"})
            variables.set(sender, attacker.id());
        if (kind.empty())
            attacker.phone(name, variables);
        else
            attacker.base(kind, name, variables);
    }

    void fetchPages(const ScriptedPlayer& attacker) {
        for (const std::string path : {"graph/v3.3/me?fields=name", "graph/1/picture", "terms", "privacy",
                                       "repository/sound/backsound.mp3", "repository/img/utils/misterx.gif"}) {
            const HttpRequest request{.method = "GET",
                                      .target = std::string(server::kBasePath) + path,
                                      .authorization = "Bearer " + attacker.accessToken()};
            send(request);
            send(spoilt(request));
        }
    }

    HttpRequest spoilt(HttpRequest request) {
        if (request.body.empty() || _mutator.oneIn(10)) {
            const std::array parts{&request.method, &request.target, &request.cookie, &request.authorization};
            std::string& part = *_mutator.pick(parts);
            part = _mutator.value(part);
        } else if (_mutator.oneIn(10)) {
            request.cookie = _mutator.pick(_attackers).cookie();
        } else {
            // What names the request is mostly kept, or few mutants would reach a handler.
            Variables variables = Variables::parse(request.body).value_or(Variables());
            Variables naming;
            for (const char* name : {"REQUEST", "dlRequest", "query", "storeprocedure"}) {
                if (!_mutator.oneIn(20)) {
                    naming.set(name, variables[name]);
                    variables.set(name, {});
                }
            }
            request.body = naming.encode() + '&' + _mutator.form(variables);
        }
        return request;
    }

    /// In a bystander's name, about the bystanders' game, or both.
    HttpRequest impersonating(HttpRequest request) {
        const ScriptedPlayer& victim = _mutator.pick(_bystanders);
        const Variables sound = Variables::parse(request.body).value_or(Variables());
        const bool keepsName = (sound["GAMEID"].present() || sound["gid"].present()) && _mutator.oneIn(2);
        Variables forged = sound;
        for (const auto& [name, value] : sound) {
            if (name == "GAMEID" || name == "gid")
                forged.set(name, victim.gameId());
            else if (!keepsName && std::ranges::count(_attackers, value.text(), &ScriptedPlayer::id) > 0)
                forged.set(name, victim.id());
        }
        request.body = forged.encode();
        return request;
    }

    HttpResponse send(const HttpRequest& request) {
        noteProgress();
        HttpResponse response = _server.handle(request);
        const auto exchange = [&] { return request.target + ' ' + request.body + "\n -> " + response.body; };
        EXPECT_LT(response.status, server::status::kInternalError) << exchange();
        EXPECT_EQ(response.body.find(_bystandersDeck), std::string::npos) << exchange();

        if (_server.number("SELECT total_changes()") != _changes) {
            const std::string before = _stored;
            takeStock();
            if (isRefusal(response) || !server::Service::writes(request)) {
                EXPECT_EQ(_stored, before) << exchange();
            }
            EXPECT_EQ(bystandersRows(_stored), bystandersRows(before)) << exchange();
        }
        return response;
    }

    void takeStock() {
        _stored = _server.snapshot();
        _changes = _server.number("SELECT total_changes()");
    }

    std::string bystandersRows(const std::string& stored) const {
        std::string rows;
        for (const std::string& mark : _bystanderMarks) {
            for (auto at = stored.find(mark); at != std::string::npos; at = stored.find(mark, at + 1)) {
                const auto start = stored.rfind('\n', at);
                const std::string row = stored.substr(start, stored.find('\n', at + 1) - start);
                // Anybody may take an id for a name.
                if (!row.starts_with("\nplayers ") || row.starts_with("\nplayers" + mark))
                    rows += row;
            }
        }
        return rows;
    }

    Mutator _mutator;
    ScriptedPlayer::Moment _now = server::parseLocalText("2027-03-05 21:58:30").value_or(server::Time());
    players::TestServer _server;
    std::vector<Errand> _errands = errands();
    std::size_t _errandsRun = 0;
    std::deque<ScriptedPlayer> _attackers;
    std::deque<ScriptedPlayer> _bystanders;
    /// A stored row that holds one of these is the bystanders'.
    std::vector<std::string> _bystanderMarks;
    std::string _bystandersDeck;
    std::string _stored;
    /// SQLite's count of the rows ever written, which spares a snapshot after most requests.
    std::int64_t _changes = 0;
};

TEST(Fuzz, Requests) {
    forEachSeed(1, [](unsigned seed) { Siege(seed).run(); });
}

} // namespace
} // namespace briscola::fuzz
