/*
 * Signs players up and shows their profiles over JSON. A login creates a new account with a random
 * token, and a profile request that bears this token is traced back to the account. Both work on
 * the database directly, each in a transaction of its own, not through a Call.
 */
#include "server/handlers/Graph.h"

#include "server/core/Names.h"
#include "server/handlers/Profile.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

namespace briscola::server {

namespace {

namespace json = boost::json;

HttpResponse jsonResponse(const json::object& object) {
    return {.body = json::serialize(object), .contentType = "application/json"};
}

} // namespace

HttpResponse graphLogin(Database& database, const Environment& environment, const HttpRequest& request) {
    const std::string name = Arguments(request.body).displayName("name");
    const std::string token = environment.random.secret();
    PlayerId id;
    // Account and token are written in one transaction, so neither is kept without the other.
    database.transact(Access::Write, [&](Transaction& sql) {
        id = createPlayer(sql, environment, PlayerKind::Account, name).id;
        insertToken(sql, token, id);
    });
    return jsonResponse({{"access_token", token}, {"user_id", id}});
}

HttpResponse graphProfile(Database& database, const Environment& environment, const HttpRequest& request) {
    constexpr std::string_view kBearer = "Bearer ";
    // Stays empty for a missing prefix, an unknown token or a missing player, so all three end in
    // the same refusal.
    std::optional<Player> player;
    if (request.authorization.starts_with(kBearer)) {
        database.transact(Access::Read, [&](Transaction& sql) {
            // Cuts the seven characters of the prefix: "Bearer abc" looks up "abc".
            if (const auto id = ownerOfToken(sql, request.authorization.substr(kBearer.size())))
                player = findPlayer(sql, *id);
        });
    }
    if (!player)
        throw Refusal(status::kNotSignedIn, "unknown access token");

    const json::object picture{{"data", json::object{{"url", pictureUrl(environment.options, player->id)}}}};
    return jsonResponse({{"id", player->id}, {"name", shownName(player->name)}, {"picture", picture}});
}

} // namespace briscola::server
