/*
 * Tells the server how a hand starts and how a game ends, by play or by forfeit, and settles the
 * player's points. `dichiaratavittoria` lets one final report through: a finished game blocks a
 * later forfeit claim and the other way round. Championship games use a request of their own and
 * settle no points here.
 */
#include "Controller/gioco.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Utils/PubSettings.h"

namespace briscola {

namespace {

/// The server's procedures have room for this many players and scores.
constexpr int kReportSlots = 8;
constexpr int kGloveBonus = kGloveStake - kStake;

std::string numbered(const char* name, int number) {
    return name + std::to_string(number);
}

} // namespace

void gioco::nuovomatch() {
    auto request = inGame(ServerRequest::procedure("UPDATEGAMEMATCH"));
    request.with("MATCHIDX", matchidx).with("DEALER", dealer).with("NUMPLAYERS", numgiocatori);
    // Slots 3 to 8 are filled with zeros, as there are only two teams.
    for (int team = 1; team <= kReportSlots; ++team)
        request.with(numbered("SCORE", team), team <= kTeams ? recordOf(team).miopunteggioiniziomatch : 0);
    request.sendAndForget();
}

void gioco::notificapartitaterminata() {
    if (std::exchange(dichiaratavittoria, true))
        return;
    const int own = getmiopunteggioreal();
    const int other = getavvpunteggioreal();
    if (_isCampionato) {
        // At equal scores, say 2 to 2, both arguments are true: the own id goes out as PWIN, with
        // PAREGGIO marking the draw.
        gameOverCamp(own >= other, own == other).sendAndForget();
        return;
    }
    gameOver(own, other).sendAndForget();
    compensaClass(own > other);
}

void gioco::vittoriaatavolino() {
    if (std::exchange(dichiaratavittoria, true))
        return;
    auto claim = _isCampionato ? gameOverCamp(true, false) : gameOver(punteggiovittoriapartita, 0);
    if (!_isCampionato) {
        // 1 to 0 only marks who won, while the claim itself reports the full winning score to 0.
        setmiopunteggioreal(1);
        setavvpunteggioreal(0);
        for (int steps = 0; steps < numgiocatori; ++steps) {
            const auto player = playerAfterMe(steps);
            // These slots follow those of the seats and tell, from the own seat onwards, who was
            // silent too long or had left.
            claim.with(numbered("p", kMaxSeats + 1 + steps),
                       player && (player->abbandonato || player->abbandonoimmediato));
        }
    }
    claim.with("VTAV", 1).with("POS", miaposizione).send(*this, [this](const Reply& reply) { readClaimAnswer(reply); });
}

// Outside a championship an unreadable answer counts as a refused claim, and the event is raised
// either way. In a championship it is ignored. Points are settled only after the server has
// accepted.
void gioco::readClaimAnswer(const Reply& reply) {
    if (_isCampionato && !reply.readable())
        return;
    vitttavOK = reply.readable() && reply[0] != "NOK";
    if (vitttavOK)
        compensaClass(true);
    raise(giocoevents::VITT_TAV_COMPLETE);
}

// Sends nothing, since the news came from the server with a keep-alive.
void gioco::sconfittaatavolino() {
    setmiopunteggioreal(0);
    setavvpunteggioreal(1);
    raise(giocoevents::VITT_TAV_COMPLETE);
}

void gioco::compensaClass(bool won) const {
    if (_isCampionato || mobSettings().isGhostUser || !mobSettings().guantoGiocato || valorepartita == kGloveStake)
        return;
    // A win adds the whole bonus, a draw adds half of it, and a loss sends the whole with `isadd`
    // false.
    const bool drawn = !won && _ispatta;
    ServerRequest::phone("compensaClass")
        .with("PLAYERID", pubSettings().pid)
        .with("punti", drawn ? kGloveBonus / 2 : kGloveBonus)
        .with("isadd", won || drawn)
        .sendAndForget();
}

ServerRequest gioco::gameOver(int ownScore, int otherScore) const {
    auto request = inGame(ServerRequest::procedure("GAMEOVER"));
    for (int slot = 1; slot <= kReportSlots; ++slot)
        request.with(numbered("p", slot), idAfterMe(slot - 1)).with(numbered("score", slot), 0);
    // score1 and score2 are the two sides' results, own side first, but score8 carries the game's
    // value.
    return request.with("NUMPLAYERS", numgiocatori)
        .with("WINSCORE", punteggiovittoriapartita)
        .with("score1", ownScore)
        .with("score2", otherScore)
        .with("score8", valorepartita);
}

ServerRequest gioco::gameOverCamp(bool ownWin, bool draw) const {
    return ServerRequest::procedure("GAMEOVERCAMP")
        .with("GAMEID", gid)
        .with("CAMPID", _campionato->idCamp)
        .with("PFACT", _campionato->pointsfactor)
        .with("PWIN", idAfterMe(ownWin ? 0 : 1))
        .with("PLOSE", idAfterMe(ownWin ? 1 : 0))
        .with("PAREGGIO", draw);
}

} // namespace briscola
