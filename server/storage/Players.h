#pragma once

#include "server/storage/Transaction.h"

namespace briscola::server {

using PlayerId = std::string;
using GameId = std::int64_t;

/// The values are stored.
enum class PlayerKind { Account = 0, Guest = 1, Debug = 2 };

struct Player {
    PlayerId id;
    PlayerKind kind = PlayerKind::Account;
    std::string name;
    int points = 0; ///< Changed by `addPoints` alone, which keeps the ladders in step.
    int gloves = 0;
    int coins = 0;
    std::string deck;
    bool consented = false;
    GameId lastGame = 0; ///< Where the player last sat down.
    int conductDay = 0;  ///< The day, as YYYYMMDD, to which the next two counts belong.
    int abandonedGames = 0;
    int automaticPlays = 0;
    bool mayPayGlove = false; ///< No glove has been paid since the last request for a quick match.

    auto columns() {
        return std::tie(id, kind, name, points, gloves, coins, deck, consented, lastGame, conductDay, abandonedGames,
                        automaticPlays, mayPayGlove);
    }
};

void insertPlayer(Transaction& sql, const Player& player, Time now);
std::optional<Player> findPlayer(Transaction& sql, const PlayerId& id);
/// Stores all but id, kind, name and points.
void updatePlayer(Transaction& sql, const Player& player);

void markSeen(Transaction& sql, const PlayerId& id, Time now);
std::int64_t countSeenSince(Transaction& sql, Time since);

// Access tokens and sign-in cookies are stored as hashes only.
void insertToken(Transaction& sql, std::string_view token, const PlayerId& id);
std::optional<PlayerId> ownerOfToken(Transaction& sql, std::string_view token);
/// Stores a new sign-in or renews a known one.
void storeSignIn(Transaction& sql, std::string_view cookie, const PlayerId& id, Time now);
std::optional<PlayerId> ownerOfSignIn(Transaction& sql, std::string_view cookie);

void dropGuestsUnseenSince(Transaction& sql, Time since);
void dropSignInsBefore(Transaction& sql, Time time);

} // namespace briscola::server
