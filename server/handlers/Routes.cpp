/*
 * Turns a request body into a handler call and its HTTP response. One table holds what has to be
 * known of each request: its name and kind, the database access it takes, who may send it and what
 * answers it. Dispatching finds the row, resolves the cookie to a player, and then checks the
 * sender and runs the handler in one transaction. The other public functions consult the same
 * table without touching the database, so a request can be classified before it is run.
 */
#include "server/handlers/Routes.h"

#include "common/Text.h"
#include "server/handlers/Handlers.h"

#include <algorithm>

namespace briscola::server {

namespace {

constexpr std::string_view kCookiePrefix = "briscola_session=";

/// What becomes of a request without a sign-in.
enum class Stranger { Refused, Served, ToldExpired };

// The rows of kRoutes fill these fields by position, so a field moved or inserted here shifts the
// meaning of the rows.
struct Route {
    std::string_view name;
    /// `dlRequest` at the base address; empty at the phone entry point.
    std::string_view kind;
    // The transaction around the handler is opened with this; routeContends looks at it too.
    Access access;
    Variables (*handler)(Call&);
    /// The variable in which the request names its sender, who must be the signed-in player.
    std::string_view sender;
    // A row that leaves this out needs a signed-in player, so a route is open to strangers only
    // where its row says so.
    Stranger stranger = Stranger::Refused;
    /// For a reply that is the same for everybody who may ask, what it depends on; it is built once for each version.
    std::string (*sharedVersion)(Call&) = nullptr;
};

/// `handler` with its second argument fixed.
template <auto handler, auto argument>
Variables with(Call& call) {
    // Gives a handler of two arguments the shape that Route::handler needs: with<quickMatch, 2>
    // calls quickMatch(call, 2).
    return handler(call, argument);
}

using enum Access;

// Searched in order, so the requests of a game in play come first.
constexpr auto kRoutes = std::to_array<Route>({
    {"getplayermove", "ql", Lookup, pollMoves},
    {"INSERTMOVEGAME", "spl", Write, playCard, "PLAYERID"},
    {"getChatGame", "ql", Lookup, pollChat, "pid"},
    {"insertChatMsgGame", "spl", Write, sendChat, "userId"},
    {"getGRInfo", "q", Read, describeHand},
    {"KEEPALIVE", "sp", Presence, keepAlive, "PLAYERID"},
    {"UPDATEGAMEMATCH", "sp", Read, confirmReport},
    {"GAMEOVER", "sp", Write, reportGameOver, "p1"},
    {"GAMEOVERCAMP", "sp", Write, reportGameOver, "PWIN"},
    {"compensaClass", "", Read, acknowledge, "PLAYERID"},
    {"UPDATETIMER", "sp", Write, countAutomaticPlays, "fbid"},
    {"leaveTable", "sp", Write, leaveTable},
    {"lasciagamecamp", "sp", Write, leaveChampionshipTable, "PLAYER"},
    {"ABBANDONA", "sp", Write, abandonGame},
    {"abbandonagamecamp", "sp", Write, abandonGame},

    {"ping", "", Lookup, ping, "", Stranger::Served},
    {"getServerDate", "", Lookup, serverDate, "", Stranger::Served},
    {"checkuser", "", Write, signIn, "", Stranger::Served},
    {"getUserGhost", "", Write, signInGuest, "", Stranger::Served},
    {"firstLogin", "sp", Write, recordConsent, "FINAL"},
    {"setUserDeck", "q", Write, chooseDeck, "PLAYERID"},
    {"getOnlinPl", "q", Presence, playersOnline},

    {"entra1v1", "", Contended, with<quickMatch, 2>, "PLAYERID"},
    {"entra2v2", "", Contended, with<quickMatch, 4>, "PLAYERID"},
    {"CREATEGAME_1", "sp", Contended, createGame, "p1", Stranger::ToldExpired},
    {"sottraiGuanto", "", Write, spendGlove, "PLAYERID"},

    {"ACQUISTAGUANTI", "sp", Write, buyGloves, "PID"},
    {"getuseraction", "q", Read, countVideoRewards},
    {"xprm", "sp", Read, acknowledge, "fbid"},

    {"GetLadderY", "q", Read, with<topOfLadder, Period::General>, "pid"},
    {"GetLadderM", "q", Read, with<topOfLadder, Period::Month>, "pid"},
    {"GetLadderW", "q", Read, with<topOfLadder, Period::Week>, "pid"},
    {"GetLadderYMypos", "q", Read, with<ladderAroundCaller, Period::General>, "pid"},
    {"GetLadderMMypos", "q", Read, with<ladderAroundCaller, Period::Month>, "pid"},
    {"GetLadderWMypos", "q", Read, with<ladderAroundCaller, Period::Week>, "pid"},
    {"FGetLadderY", "q", Read, with<friendsLadder, Period::General>, "pid"},
    {"FGetLadderM", "q", Read, with<friendsLadder, Period::Month>, "pid"},
    {"FGetLadderW", "q", Read, with<friendsLadder, Period::Week>, "pid"},
    {"FGetLadderYMypos", "q", Read, with<friendsLadder, Period::General>, "pid"},
    {"FGetLadderMMypos", "q", Read, with<friendsLadder, Period::Month>, "pid"},
    {"FGetLadderWMypos", "q", Read, with<friendsLadder, Period::Week>, "pid"},
    {"getVotiRicevuti", "q", Read, votesReceived, "FBID"},

    {"getCampCurr", "sp", Write, currentChampionship, "PLAYERID"},
    {"getCampTerminato", "sp", Read, championshipEnded},
    {"entraCamp", "sp", Write, enterChampionship, "PLAYERID"},
    {"refreshUserInfoCamp", "sp", Read, championshipStanding, "PLAYERID"},
    {"entra1v1campionato", "sp", Contended, championshipMatch, "PLAYERID"},
    {"getladderCampionatoParziale", "sp", Read, partialRanking, "PLAYERID", Stranger::Refused, partialRankingVersion},
    {"getladderCampionatoFinale", "sp", Read, officialRanking, "PLAYERID"},
    {"getMyHistory", "sp", Read, championshipHistory, "PLAYERID"},
});

// At the phone entry point the kind stays empty and so matches only rows with an empty kind. The
// row returned belongs to kRoutes, not to the arguments, and may be used after they are gone.
const Route& routeOf(EntryPoint entryPoint, const Arguments& arguments) {
    std::string_view kind;
    if (entryPoint == EntryPoint::Base) {
        kind = arguments.text("dlRequest");
        if (arguments.text("REQUEST") != "dl" || kind.empty())
            throw Refusal(status::kMalformed, "REQUEST must be \"dl\" and dlRequest a kind of request");
    }
    // The kind decides which variable holds the name: "q" and "ql" use query, while "sp", "spl"
    // and the empty kind use storeprocedure.
    const std::string& name = arguments.text(kind.starts_with('q') ? "query" : "storeprocedure");
    const auto* route = std::ranges::find(kRoutes, name, &Route::name);
    // The search goes by name alone and stops at the first match, so names must be unique: a
    // second row with the same name and another kind would never be reached. A known name under
    // the wrong kind, such as ping sent as "sp", is refused like an unknown one.
    if (route == kRoutes.end() || route->kind != kind)
        throw Refusal(status::kNotFound, "unknown request");
    return *route;
}

// From "a=1; briscola_session=abc" the second piece is " briscola_session=abc"; the blank is
// skipped, then the 17 characters of the prefix, which leaves "abc". The first match wins, and
// without one the result is empty, which counts as not signed in.
std::string signInCookieOf(const HttpRequest& request) {
    for (const std::string& cookie : split(request.cookie, ';')) {
        const auto start = cookie.find_first_not_of(' ');
        if (start != std::string::npos && std::string_view(cookie).substr(start).starts_with(kCookiePrefix))
            return cookie.substr(start + kCookiePrefix.size());
    }
    return {};
}

std::string setCookieHeader(const std::string& cookie, const std::string& publicUrl) {
    // Starts looking after the "//" of the scheme, so the slash found is the one that ends the
    // host. A public address with /app/ after its host gives Path=/app/; one with nothing after
    // the host gives "/".
    const auto path = publicUrl.find('/', publicUrl.find("//") + 2);
    return std::string(kCookiePrefix) + cookie +
           "; Path=" + (path == std::string::npos ? "/" : publicUrl.substr(path)) + "; HttpOnly; SameSite=Strict" +
           (publicUrl.starts_with("https:") ? "; Secure" : "");
}

/// The player whom `cookie` signs in, or nobody. Looked up in a transaction of its own, for a sign-in never changes.
PlayerId ownerOf(Database& database, const Environment& environment, std::string_view cookie) {
    if (cookie.empty())
        return {};
    // A hit here saves the database transaction below.
    if (auto known = environment.signIns.find(cookie, environment.now))
        return std::move(*known);
    std::optional<PlayerId> owner;
    database.transact(Access::Lookup, [&](Transaction& sql) { owner = ownerOfSignIn(sql, cookie); });
    // A cookie without an owner is not remembered, so it is looked up again each time.
    if (!owner)
        return {};
    environment.signIns.remember(cookie, *owner, environment.now);
    return std::move(*owner);
}

std::string serve(const Route& route, Call& call) {
    // The two checks for an empty caller come before the sender check, so a stranger hears about
    // the missing sign-in and not about a wrong sender.
    if (call.caller.empty() && route.stranger == Stranger::ToldExpired)
        return Variables{{"@AUTHOK", 0}}.encode();
    if (call.caller.empty() && route.stranger == Stranger::Refused)
        throw Refusal(status::kNotSignedIn, "not signed in");
    // The text must equal the caller's id exactly; a request that leaves the variable out does not
    // pass for a signed-in player.
    if (!route.sender.empty() && call.arguments.text(route.sender) != call.caller)
        throw Refusal(status::kNotYours, std::string(route.sender) + " is not the signed-in player");
    if (route.sharedVersion == nullptr)
        return route.handler(call).encode();
    // The version is worked out on every call, but the handler runs only when no reply of that
    // version is kept. Such a handler must therefore neither depend on the caller nor have effects
    // that each call needs. The checks above still apply to everybody who gets the kept reply.
    return *call.sharedReplies.get(route.name, route.sharedVersion(call), [&] { return route.handler(call).encode(); });
}

/// Whether the request that `body` names is of a route that `is`. Most requests are told apart without parsing them,
/// by a name that none of those routes has.
bool routeIs(EntryPoint entryPoint, std::string_view body, bool (*is)(const Route&)) {
    // Only a hint, since a name may also turn up inside a longer one, as entra1v1 does in
    // entra1v1campionato, or in some other value. The parse below decides.
    const auto named = [&](const Route& route) { return is(route) && body.find(route.name) != body.npos; };
    if (std::ranges::none_of(kRoutes, named))
        return false;
    try {
        return is(routeOf(entryPoint, Arguments(body)));
    } catch (const Refusal&) {
        // A malformed or unknown request is simply not of the kind asked about; dispatch is where
        // its sender gets the refusal.
        return false;
    }
}

} // namespace

std::optional<Access> routeAccess(EntryPoint entryPoint, std::string_view body) {
    try {
        return routeOf(entryPoint, Arguments(body)).access;
    } catch (const Refusal&) {
        return std::nullopt;
    }
}

std::string_view routeName(EntryPoint entryPoint, std::string_view body) {
    try {
        // The view points at the name in kRoutes, not into the temporary Arguments, so it stays
        // valid after the return.
        return routeOf(entryPoint, Arguments(body)).name;
    } catch (const Refusal&) {
        return {};
    }
}

bool routeBuildsSharedReply(EntryPoint entryPoint, std::string_view body) {
    return routeIs(entryPoint, body, [](const Route& route) { return route.sharedVersion != nullptr; });
}

bool routeContends(EntryPoint entryPoint, std::string_view body) {
    return routeIs(entryPoint, body, [](const Route& route) { return route.access == Contended; });
}

HttpResponse dispatch(Database& database, const Environment& environment, EntryPoint entryPoint,
                      const HttpRequest& request) {
    const Arguments arguments(request.body);
    // Comes before the sign-in lookup, so a request that names no route is refused without using
    // the database.
    const Route& route = routeOf(entryPoint, arguments);
    const std::string cookie = signInCookieOf(request);
    // Done before the transaction below is opened, because the lookup may need a transaction of
    // its own.
    const PlayerId caller = ownerOf(database, environment, cookie);

    HttpResponse response;
    database.transact(route.access, [&](Transaction& sql) {
        Call call{environment, sql, arguments, cookie, caller};
        response.body = serve(route, call);
        // Read only after serve, since it is the handler that may grant a cookie during the call.
        response.setCookie =
            call.grantedCookie.empty() ? "" : setCookieHeader(call.grantedCookie, environment.options.publicUrl);
    });
    return response;
}

} // namespace briscola::server
