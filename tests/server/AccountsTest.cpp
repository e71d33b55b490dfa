/*
 * Plays clients against a test server and checks who may sign in, what an account holds, how many
 * players an address may create, which names are accepted and what is deleted with age. Requests
 * go through Client or ScriptedPlayer, or straight to handle() where headers or the peer matter.
 * Tests move the clock through now or wait(), and housekeep() then removes what has expired. The
 * last group runs on both database engines and sometimes writes to the database directly, to reach
 * states that no request would produce.
 */
#include "common/Text.h"
#include "tests/server/Engines.h"

#include "server/storage/Database.h"

namespace briscola::players {

namespace {

using testing::HasSubstr;
using testing::Not;
using Accounts = ServerFixture;

// The name sent is Mallory whoever signs in, so a reply that says Anna must have taken the name
// from the stored player.
Reply checkUser(Client& client, const std::string& id, const Value& token = {}) {
    return client.phone("checkuser", {{"fbid", id}, {"name", "Mallory"}, {"access_token", token}});
}

TEST_F(Accounts, StartUpNeedsNoSignIn) {
    Client stranger(server.transport());
    EXPECT_EQ(stranger.phone("ping").body, "1=0");
    EXPECT_EQ(stranger.phone("getServerDate").body, "sdate=20270301");
}

TEST_F(Accounts, TheUserRecordStartsWithTheDefaultsAndKeepsWhatIsChosen) {
    auto anna = account("Anna Rossi");
    const Reply fresh = anna.userRecord();
    for (const auto& [key, value] : Variables{{"mieiPunti", 1300},
                                              {"numgloves", 10},
                                              {"numCredits", 0},
                                              {"tipomazzo", "N"},
                                              {"msgcount", 1},
                                              {"timerper", 700},
                                              {"useridName", "Anna Rossi"}})
        EXPECT_EQ(fresh[key], value) << key;
    // The value of sys_prms is itself a list of variables, with commas where the outer reply has
    // ampersands, so it is parsed in a second step.
    EXPECT_EQ(Variables::parse(replaceAll(fresh["sys_prms"].text(), ",", "&")).value_or(Variables())["MOB_ISADBANNER"],
              0);

    // Brings msgcount down from the 1 of a fresh account to the 0 checked below.
    anna.base("sp", "firstLogin", {{"FINAL", anna.id()}});
    anna.base("q", "setUserDeck", {{"PLAYERID", anna.id()}, {"DECKTYPE", "P"}});
    EXPECT_EQ(anna.userRecord()["msgcount"], 0);
    EXPECT_EQ(anna.userRecord()["tipomazzo"], "P");
    EXPECT_EQ(server.guest().userRecord()["numgloves"], 0);
    // Names need not be unique: a second Anna Rossi becomes another player with another id.
    EXPECT_NE(account("Anna Rossi").id(), anna.id());
}

TEST_F(Accounts, ASignInNeedsTheTokenOrTheCookieOfThatVeryPlayer) {
    auto anna = account("Anna");
    auto mallory = account("Mallory");
    auto guest = server.guest();
    Client stranger(server.transport());

    // Knowing an id is not enough, whether it belongs to an account, a guest or the debug login.
    // Mallory is refused as well, both with a valid cookie and with a valid token, because both
    // are hers and not Anna's.
    EXPECT_EQ(checkUser(stranger, anna.id()).status, 401);
    EXPECT_EQ(checkUser(stranger, guest.id()).status, 401);
    EXPECT_EQ(checkUser(stranger, "developer").status, 401);
    EXPECT_EQ(checkUser(mallory, anna.id()).status, 401);
    EXPECT_EQ(checkUser(mallory, anna.id(), mallory.accessToken()).status, 401);
    EXPECT_EQ(stranger.cookie(), "");

    const std::string cookie = guest.cookie();
    // The guest's own cookie is enough here and stays as it is. Signing in as Anna with her token
    // must replace it, or the client would go on as the guest.
    EXPECT_TRUE(checkUser(guest, guest.id()).ok());
    EXPECT_EQ(guest.cookie(), cookie);
    EXPECT_EQ(checkUser(guest, anna.id(), anna.accessToken())["useridName"], "Anna");
    EXPECT_NE(guest.cookie(), cookie);

    // Neither the access token nor the cookie's value, the part after the equals sign, may be
    // found in the server's data as the client holds it.
    EXPECT_THAT(server.snapshot(), Not(HasSubstr(anna.accessToken())));
    EXPECT_THAT(server.snapshot(), Not(HasSubstr(split(anna.cookie(), '=').back())));
}

TEST_F(Accounts, TheDebugLoginOpensNobodysAccount) {
    TestServer lenient([this] { return now; }, {.db = ":memory:", .allowDebugLogin = true});
    // The second round signs in when a developer player may already exist from the first, so both
    // creating and finding that player are covered.
    for (int run = 0; run < 2; ++run) {
        Client developer(lenient.transport());
        EXPECT_EQ(checkUser(developer, "developer")["useridName"], "Mallory");
        EXPECT_EQ(checkUser(developer, lenient.account("Anna").id()).status, 401);
        EXPECT_EQ(checkUser(developer, lenient.guest().id()).status, 401);
    }
}

TEST_F(Accounts, TheCookieIsScopedToThePublicAddress) {
    TestServer proxied([this] { return now; }, {.db = ":memory:", .publicUrl = "https://example.org/play/"});
    const auto response = proxied.handle({"POST", "/briscola/m_index.php", "storeprocedure=getUserGhost"});
    // Path and Secure follow from publicUrl, with its path /play/ and its https, although the
    // request came in under /briscola/.
    EXPECT_THAT(response.setCookie, testing::EndsWith("; Path=/play/; HttpOnly; SameSite=Strict; Secure"));
    EXPECT_THAT(response.body, HasSubstr(urlEncode("https://example.org/play/graph/")));

    // The server's cookie is put between two others, so it has to be picked out of the list. A
    // numpl of 1 shows that the guest was recognised by it.
    const std::string cookies = "theme=dark; " + split(response.setCookie, ';').front() + "; other=1";
    EXPECT_EQ(proxied.handle({"POST", "/briscola/", "REQUEST=dl&dlRequest=q&query=getOnlinPl", cookies}).body,
              "numpl=1");
}

TEST_F(Accounts, TheProfileAnswersOnlyToItsToken) {
    const auto anna = account("Anna \"la Rossa\"");
    const auto profile = [&](const std::string& authorization) {
        return server.handle({.method = "GET",
                              .target = "/briscola/graph/v3.3/me?fields=name,email,picture&metadata=0",
                              .authorization = authorization});
    };
    // The quotes in the name must arrive escaped, or they would end the JSON string early.
    EXPECT_THAT(profile("Bearer " + anna.accessToken()).body, HasSubstr(R"("name":"Anna \"la Rossa\"")"));
    EXPECT_EQ(profile("Bearer guess").status, 401);
    EXPECT_EQ(profile("").status, 401);
}

TEST_F(Accounts, SoundsPicturesAndPagesComeFromAFixedTable) {
    const auto get = [&](const std::string& path) { return server.handle({"GET", "/briscola/" + path}); };
    for (const std::string sound :
         {"tiracarta", "miapresa", "cartaricevuta", "avvpresa", "distrcarte", "vittoria", "error", "timer"})
        EXPECT_EQ(get("repository/sound/" + sound + ".mp3").contentType, "audio/mpeg") << sound;
    EXPECT_TRUE(get("repository/img/utils/misterx.gif").body.starts_with("GIF8"));
    for (int id = 10; id < 20; ++id)
        EXPECT_TRUE(get("graph/" + std::to_string(id) + "/picture?width=200").body.starts_with("\x89PNG")) << id;
    EXPECT_THAT(get("terms").body, HasSubstr("Termini"));
    EXPECT_THAT(get("privacy").body, HasSubstr("conserva"));
    // Paths that climb out of their directory match no entry and end as 404, just like a directory
    // without a file name or an empty path.
    for (const char* path :
         {"repository/sound/../../briscola.db", "repository/sound/", "../etc/passwd", "graph/../picture", ""})
        EXPECT_EQ(get(path).status, 404) << path;
}

TEST_F(Accounts, PlayersOnlineAreThoseWhoKeepAsking) {
    Players players = accounts(3);
    // A silent player sends nothing during wait(), so after two minutes the count falls from 3 to
    // 2.
    players[2].silent = true;
    EXPECT_EQ(players[0].base("q", "getOnlinPl")["numpl"], 3);
    wait(players, 2min);
    EXPECT_EQ(players[0].base("q", "getOnlinPl")["numpl"], 2);
}

TEST_F(Accounts, GlovesAreSoldAtTheShopsPricesOnly) {
    auto anna = account("Anna");
    server.editPlayer(anna.id(), [](auto& player) { player.coins = 500; });
    const auto buy = [&](int gloves, int coins) {
        return anna.base("sp", "ACQUISTAGUANTI",
                         {{"PID", anna.id()}, {"NUMGUANTI", gloves}, {"CREDITI", coins}})["result"];
    };
    // The first two offers do not match a price of the shop, and the third costs more than the 500
    // coins. Then 450 + 50 uses up the coins, which is why the same last purchase fails when
    // repeated. The gloves come to the 10 of a new account + 10 + 1 = 21.
    EXPECT_EQ(buy(100, 50), 0);
    EXPECT_EQ(buy(1, 0), 0);
    EXPECT_EQ(buy(30, 1200), 0);
    EXPECT_EQ(buy(10, 450), 1);
    EXPECT_EQ(buy(1, 50), 1);
    EXPECT_EQ(buy(1, 50), 0);
    EXPECT_EQ(anna.userRecord()["numgloves"], 21);
    EXPECT_EQ(anna.userRecord()["numCredits"], 0);
    EXPECT_EQ(anna.base("q", "getuseraction", {{"userid", "page"}, {"actiontype", 1}})["count"], 0);
}

class SignUps : public ServerFixture {
protected:
    SignUps() : ServerFixture({.db = ":memory:", .signUpsPerHour = 3}) {}

    // Creates a player by login or as a guest and returns the HTTP status. Both ways draw on the
    // same hourly allowance of three for the address.
    int signUp(const std::string& peer, const std::string& forwardedFor = "", bool guest = false) {
        const server::HttpRequest request{.method = "POST",
                                          .target = guest ? "/briscola/m_index.php" : "/briscola/graph/login",
                                          .body = guest ? "storeprocedure=getUserGhost" : "name=Eva",
                                          .peer = peer,
                                          .forwardedFor = forwardedFor};
        return server.handle(request).status;
    }
};

TEST_F(SignUps, EachAddressMakesAFewPlayersAnHour) {
    constexpr int kOk = 200, kRefused = 429;
    struct Case {
        std::string peer, forwardedFor;
        std::vector<int> statuses;
    };
    // The cases run in order on one server, so later ones use up what earlier ones left. An IPv4
    // address written in IPv6 form shares the count of the plain one: 1 + 2, then a refusal. IPv6
    // addresses with the same first four groups count as one, and a different fourth group starts
    // afresh. Where a proxy passes on two addresses the last one counts; from any other peer the
    // forwarded address is ignored.
    const std::vector<Case> cases{
        {"203.0.113.5", "", {kOk, kOk, kOk, kRefused, kRefused}},
        {"203.0.113.6", "", {kOk}},
        {"::ffff:203.0.113.6", "", {kOk, kOk, kRefused}},
        {"2001:db8:1:2::1", "", {kOk, kOk}},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "", {kOk, kRefused}},
        {"2001:db8:1:3::1", "", {kOk}},
        // A proxy on this machine names its client, and a client that names another counts as itself.
        {"127.0.0.1", "203.0.113.7", {kOk, kOk, kOk, kRefused}},
        {"127.0.0.1", "203.0.113.5, 203.0.113.8", {kOk}},
        {"::1", "203.0.113.8", {kOk, kOk, kRefused}},
        {"203.0.113.9", "192.0.2.1", {kOk}},
        {"203.0.113.9", "192.0.2.2", {kOk, kOk, kRefused}},
    };
    for (const Case& each : cases) {
        for (const int status : each.statuses)
            EXPECT_EQ(signUp(each.peer, each.forwardedFor), status) << each.peer << " for " << each.forwardedFor;
    }
    EXPECT_EQ(signUp("203.0.113.5", "", /*guest=*/true), kRefused) << "a guest is a new player too";
    // The accepted sign-ups of the table add up to 3 + 1 + 2 + 2 + 1 + 1 + 3 + 1 + 2 + 1 + 2 = 19,
    // so a refusal leaves no player behind.
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM players"), 19);

    // Three an hour means that one comes back every 20 minutes: the guest takes it and the login
    // after that is refused.
    now += 20min;
    EXPECT_EQ(signUp("203.0.113.5", "", /*guest=*/true), kOk);
    EXPECT_EQ(signUp("203.0.113.5"), kRefused);
    // A request without a peer address did not come over the network and is not limited.
    EXPECT_EQ(signUp(""), kOk) << "in process";

    // An address whose allowance is whole again is as one that never asked, and is forgotten.
    now += 40min;
    server.service().housekeep();
    // The one left is the address that signed up again after 20 minutes: the 40 since then gave
    // back only two of its three. The others have had the full hour.
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM sign_ups"), 1);
    EXPECT_EQ(signUp("203.0.113.6"), kOk);
}

using StoredAccounts = OnBothEngines;
INSTANTIATE_FOR_BOTH_ENGINES(StoredAccounts);

TEST_P(StoredAccounts, NamesAreKeptAsTypedOrRefused) {
    // Each pair holds the name as typed and as the user record returns it. Outer spaces go and
    // inner runs shrink to one. A percent sign comes back as %25, so that 100%41 cannot be read as
    // an escaped letter. Names that merely begin or end like the text of an empty seat are
    // accepted.
    const std::vector<std::pair<std::string, std::string>> kept{{"  Niccolò   D'Amico ", "Niccolò D'Amico"},
                                                                {"100%41 a+b&c=d", "100%2541 a+b&c=d"},
                                                                {"x' OR :p1 = ? --", "x' OR :p1 = ? --"},
                                                                {"🂡 李", "🂡 李"},
                                                                {"In attesa di Ugo", "In attesa di Ugo"},
                                                                {"Ugo Waiting...", "Ugo Waiting..."},
                                                                {"❤\uFE0F Eva", "❤\uFE0F Eva"}};
    for (const auto& [typed, inRecord] : kept)
        EXPECT_EQ(account(typed).userRecord()["useridName"], inRecord);

    Client stranger(server.transport());
    // Blank names, control characters, bytes that are not valid UTF-8 and a name of 41 letters.
    // The one with a zero byte is given its length, or it would end after the a.
    const Row malformed{"",
                        "   ",
                        "x'); DROP TABLE players",
                        "a\nb",
                        std::string("a\0b", 3),
                        "\xC2\x85",
                        "\xFF",
                        "\xC3",
                        "\xC0\xAF",
                        "\xED\xA0\x80",
                        std::string(41, 'a')};
    // What the app shows for an empty seat, in any language, and names that show nothing or hide what they hold.
    const Row posing{"In attesa...",
                     "in ATTESA...",
                     "Inattesa...",
                     "In\u00A0attesa...",
                     "In at\u200Btesa...",
                     "\u2060In attesa...\uFEFF",
                     "Waiting...",
                     "Warte... Max",
                     "WAITING...\u3000",
                     "\u200B",
                     "\u00A0\u3000",
                     "\u2800",
                     "\uFE0F",
                     "Eva\u202EavE",
                     "\uFEFFEva",
                     "Eva\u2028Ugo",
                     "Eva\u3164",
                     "\u061CEva",
                     "Eva\U000E0041"};
    for (const Row& names : {malformed, posing}) {
        for (const std::string& name : names)
            EXPECT_EQ(stranger.post("graph/login", "name=" + urlEncode(name)).status, 400) << urlEncode(name);
    }
    // Only the accepted names made players; a refused one must leave no row.
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM players"), std::ssize(kept));
}

TEST_P(StoredAccounts, NamesStoredUnderLooserRulesAreShownSafely) {
    Players players = fullTable(2);
    // Writes the name straight to the database, past the checks of a sign-up, as the only way to
    // get such a name in.
    const auto rename = [&](const Client& player, const std::string& name) {
        server.service().database().transact(server::Access::Write, [&](server::Transaction& sql) {
            sql.execute("UPDATE players SET name = ? WHERE id = ?", name, player.id());
        });
    };
    rename(players[0], "In attesa...");
    rename(players[1], "Eva\u202E\u200B Rossi");

    const Reply seats = players[1].base("q", "getGRInfo", {{"GAMEID", players[1].gameId()}});
    // A name that reads as an empty seat is replaced as a whole, while one with invisible
    // characters only loses those. The same holds for the seats, the user record and the ladder,
    // so the stored name must not leak out by any of them.
    EXPECT_EQ(seats["player1name"], "Giocatore");
    EXPECT_EQ(seats["player2name"], "Eva Rossi");
    EXPECT_EQ(players[0].userRecord()["useridName"], "Giocatore");
    const Reply ladder = players[0].base("q", "GetLadderY", {{"pid", players[0].id()}});
    ASSERT_EQ(ladder.rows().size(), 2U);
    EXPECT_THAT((Row{ladder.rows()[0][0], ladder.rows()[1][0]}),
                testing::UnorderedElementsAre("Giocatore", "Eva Rossi"));
}

TEST_P(StoredAccounts, AWeekDropsGuestsMovesAndChatButNotResults) {
    Players players = accounts(3);
    players.push_back(server.guest(Pace::instant()));
    auto regular = server.guest();
    seatTogether(players);
    players[0].say("Ciao");
    wait(players, 3s);
    ASSERT_EQ(players[3].chat().size(), 1U);
    playOut(players);
    const int pointsAfterGame = points(players[0]);

    now += 6 * 24h;
    // This request renews the second guest's week. When housekeeping runs, that guest was last
    // seen 25 hours ago, but the one who played more than seven days ago.
    EXPECT_TRUE(regular.userRecord().ok());
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM chat"), 1);
    EXPECT_EQ(server.number("SELECT COUNT(*) FROM players"), 5);
    now += 25h;
    server.service().housekeep();

    // Hands and chat are gone and the old guest can no longer sign in, but the finished game's
    // state and the points it gave remain.
    EXPECT_EQ(server.number("SELECT (SELECT COUNT(*) FROM hands) + (SELECT COUNT(*) FROM chat)"), 0);
    EXPECT_EQ(players[3].userRecord().status, 401);
    EXPECT_TRUE(regular.userRecord().ok());
    EXPECT_EQ(players[0].base("q", "getGRInfo", {{"GAMEID", players[0].gameId()}}).body, "-1=0");
    EXPECT_EQ(server.game(players[0].gameId()).state, GameState::PlayedOut);
    EXPECT_EQ(points(players[0]), pointsAfterGame);
}

TEST_P(StoredAccounts, ASignInGoneFromTheDatabaseIsRefusedWithinAMinute) {
    Players players = accounts(2);
    const auto status = [](ScriptedPlayer& player) {
        return player.base("q", "GetLadderY", {{"pid", player.id()}}).status;
    };
    // This first request makes the server look up the sign-in and remember it; without it the
    // deletion would show at once.
    ASSERT_EQ(status(players[0]), 200);
    server.service().database().transact(server::Access::Write, [&](server::Transaction& sql) {
        sql.execute("DELETE FROM sign_ins WHERE player_id = ?", players[0].id());
    });

    // Each process takes a sign-in that it has just found for a minute, as it stands.
    now += 59s;
    EXPECT_EQ(status(players[0]), 200);
    now += 1s;
    EXPECT_EQ(status(players[0]), 401);
    EXPECT_EQ(status(players[1]), 200);
    now -= 1h; // A clock set back does not make a sign-in last.
    // The sign-in of players[1] was found an hour ahead of the clock as it now stands. It is still
    // accepted because its row exists, while the deleted one stays refused.
    EXPECT_EQ(status(players[0]), 401);
    EXPECT_EQ(status(players[1]), 200);
}

} // namespace

} // namespace briscola::players
