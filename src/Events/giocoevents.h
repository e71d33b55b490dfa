#pragma once

#include "Platform/EventDispatcher.h"

namespace briscola {

/// What the game controller tells the table. The table reads the details from the controller.
struct giocoevents : Event {
    /// The away flags of every seat are fresh.
    static constexpr std::string_view KEEPALIVE_COMPLETE = "KEEPALIVE_COMPLETE";
    /// A seat has changed its player.
    static constexpr std::string_view RESYNC_USERS = "RESYNC_USERS";
    /// The network has been gone for several keep-alives.
    static constexpr std::string_view NET_IO_ERROR = "NET_IO_ERROR";
    /// A forfeit claim has ended, either way, or the own side has lost by forfeit.
    static constexpr std::string_view VITT_TAV_COMPLETE = "VITT_TAV_COMPLETE";
    static constexpr std::string_view LEAVE_TABLE = "LEAVE_TABLE";
    /// An opponent has sat down, so the championship table cannot simply be left.
    static constexpr std::string_view LASCIA_PARTITA_CAMP_VIETATO = "LASCIA_PARTITA_CAMP_VIETATO";
    static constexpr std::string_view LASCIA_PARTITA_CAMP = "LASCIA_PARTITA_CAMP";
    /// Never raised.
    static constexpr std::string_view MY_BUONGIOCO = "MY_BUONGIOCO";

    using Event::Event;
};

} // namespace briscola
