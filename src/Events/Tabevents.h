#pragma once

#include "Platform/EventDispatcher.h"

namespace briscola {

/// The event by which screens report to their owners. Filled with a game's data, it is also the descriptor from which a
/// table is built.
struct Tabevents : Event {
    static constexpr std::string_view START_GAME = "startGame";
    static constexpr std::string_view JOIN_GAME = "joinGame";
    static constexpr std::string_view NEW_MATCH = "newMatch";
    static constexpr std::string_view EXIT_GAME_MOB = "EXIT_GAME_MOB";
    static constexpr std::string_view EXIT_GAME_CAMPIONATO = "EXIT_GAME_CAMPIONATO";
    static constexpr std::string_view EXIT_LADDER_MOB = "EXIT_LADDER_MOB";
    static constexpr std::string_view LADDER_ALL_MOB = "LADDER_ALL_MOB";
    static constexpr std::string_view LADDER = "LADDER";
    static constexpr std::string_view LADDER_ALL = "LADDER_ALL";

    // Nobody sends these.
    static constexpr std::string_view USER_STAT = "USER_STAT";
    static constexpr std::string_view EXIT_PARTITE_MOB = "EXIT_PARTITE_MOB";
    static constexpr std::string_view JOINANDSHOW_GAME = "joinAndShowGame";
    static constexpr std::string_view EXIT_GAME = "exitGame";
    static constexpr std::string_view START_SECONDGAME = "startSecondGame";
    static constexpr std::string_view INTORNEO = "INTORNEO";
    static constexpr std::string_view OUTTORNEO = "OUTTORNEO";
    static constexpr std::string_view TOURNLANDING = "TOURNLANDING";
    static constexpr std::string_view EXIT_CAMPIONATO = "EXIT_CAMP";

    /// The other fields are set afterwards where they differ from their defaults.
    Tabevents(std::string_view eventType, std::string name, int players, int gameType, std::string id, std::string seat)
        : Event(eventType), gamename(std::move(name)), numplayers(players), gametype(gameType), gameid(std::move(id)),
          gamepos(std::move(seat)) {}

    /// Whether a table can be built from this: it names a game, a game type with its players, and one of their seats.
    bool describesSeat() const;

    std::string gamename;
    /// 2 or 4; 0 in an event that carries no game.
    int numplayers;
    /// 1 for 1 vs 1, 2 for 2 vs 2.
    int gametype;
    std::string gameid;
    /// The own seat, "1" to "4".
    std::string gamepos;
    int matchidx = 1;
    std::string avv1name = "Sconosciuto";
    int punteggiovittoria = 0;
    bool canbuong = false;
    int tipopartita = 1;
    /// Not 0 for a championship game.
    int intorneo = 0;
    std::string dbUrl;
};

} // namespace briscola
