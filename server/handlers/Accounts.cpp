#include "server/handlers/Handlers.h"

#include "common/Text.h"
#include "server/core/Names.h"
#include "server/handlers/Profile.h"

namespace briscola::server {

namespace {

/// The newest version of the app; this server has no advertisements to switch on.
constexpr std::string_view kRemoteConfiguration =
    "MOB_APPID=" BRISCOLA_VERSION ",MOB_ISADBANNER=0,MOB_ISADINTERSITIAL=0,MOB_ISVIDEOAD=0";

/// A running app asks for the number of players online once a minute, which is what counts it among them.
constexpr std::chrono::seconds kOnlineWindow(90);
constexpr int kGuestNumberDigits = 4;

/// The app unescapes three values of the user record a second time, byte by byte. Escaping "%" alone brings every
/// text through that, accents included.
std::string escapedAgain(std::string_view text) {
    return replaceAll(text, "%", "%25");
}

/// Signs `player` in and answers the user record.
Variables welcome(Call& call, const Player& player) {
    // A refresh keeps its cookie, which requests of a game in play may be carrying at this moment.
    call.grantedCookie = call.caller == player.id ? std::string(call.cookie) : call.random.secret();
    storeSignIn(call.sql, call.grantedCookie, player.id, call.now);
    markSeen(call.sql, player.id, call.now);

    const std::string picture = escapedAgain(pictureUrl(call.options, player.id));
    return {{"sys_prms", kRemoteConfiguration},
            {"fbid", player.id},
            {"useridName", escapedAgain(shownName(player.name))},
            {"userIdPic", picture},
            {"userIdProfileurl", picture},
            {"mieiPunti", player.points},
            {"numgloves", player.gloves},
            {"numCredits", player.coins},
            {"tipomazzo", player.deck},
            {"msgcount", player.consented ? 0 : 1},
            {"timerper", call.options.pollMs},
            {"gamename", 1}};
}

bool maySignInAs(const Call& call, const PlayerId& id, const std::optional<Player>& player) {
    if (const std::string token = call.arguments["access_token"].text(); !token.empty())
        return ownerOfToken(call.sql, token) == id;
    if (player && player->kind != PlayerKind::Debug)
        return call.caller == id;
    return call.caller == id || call.options.allowDebugLogin;
}

} // namespace

Variables ping(Call& /*call*/) {
    return {{"1", 0}};
}

Variables serverDate(Call& call) {
    return {{"sdate", dayNumber(dayOf(call.now))}};
}

Variables signIn(Call& call) {
    const PlayerId& id = call.arguments.text("fbid");
    if (!isPlayerId(id))
        throw Refusal(status::kMalformed, "fbid is not a player id");
    auto player = findPlayer(call.sql, id);
    if (!maySignInAs(call, id, player))
        throw Refusal(status::kNotSignedIn, "this sign-in needs an access token that belongs to fbid");
    if (!player)
        player = createPlayer(call.sql, call, PlayerKind::Debug, call.arguments.displayName("name"), id);
    return welcome(call, *player);
}

Variables signInGuest(Call& call) {
    // One word, since a table shows first names.
    return welcome(call,
                   createPlayer(call.sql, call, PlayerKind::Guest, "Ospite" + call.random.digits(kGuestNumberDigits)));
}

Variables recordConsent(Call& call) {
    Player player = call.player();
    player.consented = true;
    updatePlayer(call.sql, player);
    return done();
}

Variables chooseDeck(Call& call) {
    Player player = call.player();
    player.deck = call.arguments.text("DECKTYPE");
    if (player.deck != "N" && player.deck != "P" && player.deck != "F")
        throw Refusal(status::kMalformed, "DECKTYPE is not a deck style");
    updatePlayer(call.sql, player);
    return done();
}

Variables playersOnline(Call& call) {
    markSeen(call.sql, call.caller, call.now);
    // Counting costs as much as there are players online, and each of them asks: so the count is made once a second,
    // for all who ask in that second. Made for each, it would also make each of these writes conflict with the others
    // on PostgreSQL, since each moves a player into the range that the others count.
    const auto count = call.sharedReplies.get("numpl", std::to_string(call.now.time_since_epoch().count()), [&] {
        return std::to_string(countSeenSince(call.sql, call.now - kOnlineWindow));
    });
    return {{"numpl", *count}};
}

} // namespace briscola::server
