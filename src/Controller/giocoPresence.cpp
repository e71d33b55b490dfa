/*
 * Tracks who is still at the table and handles the ways of leaving it. A keep-alive goes out on
 * its own channel, and its answer can record a loss by forfeit, change the players in their seats
 * and, once the table is full, refresh the away flags. Results are stored in the controller and
 * its players first and announced by an event afterwards. Leaving either waits for the server's
 * answer or is sent off without one.
 */
#include "Controller/gioco.h"

#include "Events/Tabevents.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr int maxConsKeepAliveErr = 3;
constexpr auto tempoabbandonatodelay = kSilenceLimit;

// Keys of a keep-alive's answer. Seat 1 has the first of each run.
constexpr int kLostByForfeitKey = -4;
constexpr int kServerTimeKey = -1;
constexpr int kFirstStampKey = 0;
constexpr int kFirstLeftKey = 4;

// Answers to leaving a championship table.
constexpr int kLeaveAllowed = 1;
constexpr int kLeaveRefused = 99;

} // namespace

void gioco::keepAlive() {
    // Seats are compared only during the first two rounds of the first hand: with four players
    // that is up to a `moveidx` of 7. Later keep-alives send SYNCUSER as an empty `Value`.
    const bool seatsMayChange = matchidx == 1 && moveidx < 2 * numgiocatori;
    _keepAliveChannel.endCallbacks();
    inGame(ServerRequest::procedure("KEEPALIVE"))
        .with("PLAYERID", pid)
        .with("PLAYERPOS", miaposizione)
        .with("SYNCUSER", seatsMayChange ? Value(1) : Value())
        .send(_keepAliveChannel, [this](const Reply& reply) { readKeepAlive(reply); });
}

void gioco::readKeepAlive(const Reply& reply) {
    if (reply.ioError()) {
        // Raising the event does not reset the count, so the third failure in a row raises it and
        // so does each further one until an answer arrives.
        if (++numConsKeepAliveErr >= maxConsKeepAliveErr)
            raise(giocoevents::NET_IO_ERROR);
        return;
    }
    numConsKeepAliveErr = 0;
    if (reply[kLostByForfeitKey].flag() && !dichiaratavittoria) {
        sconfittaatavolino();
        return;
    }
    if (reply["SYNC"].real() == 1)
        resyncSeats(reply);
    // Tested after the resync, which recomputes it. `readPresence` dereferences the player of
    // every seat without a null check.
    if (partitacompleta)
        readPresence(reply);
}

void gioco::resyncSeats(const Reply& reply) {
    bool changed = false;
    for (Seat seat = 1; seat <= numgiocatori; ++seat) {
        const Ptr<giocatore>& player = giocatori[seat - 1];
        const Value& id = reply["player" + std::to_string(seat)];
        if (!player || id == player->pid)
            continue;
        changed = true;
        if (id.present())
            player->resync(playerOf(reply, seat, "p"));
        else
            player->resetgiocatore();
    }
    partitacompleta = isTableFull();
    if (changed)
        raise(giocoevents::RESYNC_USERS);
}

void gioco::readPresence(const Reply& reply) {
    // Without a server time the away flags keep their last values and no event is raised.
    const auto serverTime = parseServerTimestamp(reply[kServerTimeKey].text());
    if (!serverTime)
        return;
    _kaSysDate = *serverTime;
    for (int index = 0; index < numgiocatori; ++index) {
        giocatore& player = *giocatori[index];
        // Seat 3 has index 2, so its stamp is under key 2 and its left flag under key 6. A missing
        // stamp counts as away; a silence of exactly the limit does not yet. Both times come from
        // the server, so the phone's clock plays no part.
        player.lastkeepalive = parseServerTimestamp(reply[kFirstStampKey + index].text());
        player.abbandonato = !player.lastkeepalive || _kaSysDate - *player.lastkeepalive > tempoabbandonatodelay;
        player.abbandonoimmediato = reply[kFirstLeftKey + index].flag();
    }
    raise(giocoevents::KEEPALIVE_COMPLETE);
}

void gioco::lasciatavolo() {
    inGame(ServerRequest::procedure("leaveTable")).with("PPOS", miaposizione).send(*this, [this](const Reply& reply) {
        if (!reply.ioError())
            raise(giocoevents::LEAVE_TABLE);
    });
}

void gioco::abbandona() {
    inGame(ServerRequest::procedure("ABBANDONA")).with("PLAYERPOS", miaposizione).sendAndForget();
}

void gioco::lasciatavoloCamp() {
    MobUtils::trackAction("CAMPIONATO", "lascia_tavolo");
    inGame(ServerRequest::procedure("lasciagamecamp"))
        .with("PPOS", miaposizione)
        .with("PLAYER", pubSettings().pid)
        .with("CAMPID", _campionato->idCamp)
        .send(*this, [this](const Reply& reply) {
            // A third outcome, no value under key 0 but one under key -1, leaves through a
            // `Tabevents` with the game's id. Other answers raise nothing.
            if (reply[0].real() == kLeaveRefused)
                raise(giocoevents::LASCIA_PARTITA_CAMP_VIETATO);
            else if (reply[0].real() == kLeaveAllowed)
                raise(giocoevents::LASCIA_PARTITA_CAMP);
            else if (!reply[0].present() && reply[-1].present())
                dispatchEvent(Tabevents(Tabevents::EXIT_GAME_CAMPIONATO, "", 0, 0, toText(gid), "null"));
        });
}

void gioco::abbandonaCamp() {
    MobUtils::trackAction("CAMPIONATO", "abbandona");
    ServerRequest::procedure("abbandonagamecamp").with("GAMEID", gid).with("PLAYERPOS", miaposizione).sendAndForget();
}

} // namespace briscola
