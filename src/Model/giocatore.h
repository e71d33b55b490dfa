#pragma once

#include "Platform/Clock.h"
#include "common/Variables.h"

namespace briscola {

/// The player in one seat.
struct giocatore {
    /// `keepAlive` is a server timestamp; without one, the player counts as seen at this moment.
    giocatore(std::string id, std::string picture, std::string firstName, std::string surname, std::string profile,
              const Value& keepAlive, std::string ladderPoints, std::string gift);

    /// Another player has taken the seat. The away flags and the gift stay.
    void resync(const giocatore& newcomer);
    /// The seat is empty again. The away flags stay.
    void resetgiocatore();

    std::string pid;
    std::string imgurl;
    std::string nome;
    std::string cognome;
    std::string profileurl;
    std::optional<TimePoint> lastkeepalive;
    /// Silent for too long.
    bool abbandonato = false;
    std::string buongioco;
    std::string puntclass;
    /// Ladder points, or championship points in a championship game.
    std::string posclass;
    std::string activeRegalino;
    /// The server reports that the player has left.
    bool abbandonoimmediato = false;
};

/// Reads YYYYMMDDhhmmss as written, in no time zone, so that the device's clock plays no part in comparing two of them.
std::optional<TimePoint> parseServerTimestamp(std::string_view digits);

} // namespace briscola
