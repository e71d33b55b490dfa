/*
 * Holds the part of a hand's controller that deals with seats, scores and players. Seats and teams
 * count from 1 while their lists start at 0, hence the subtractions. Relative seats are counted in
 * steps from the own seat, and both the player and the score getters rest on these lookups.
 */
#include "Controller/gioco.h"

#include "Locale/localization.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

// Outside the championship an empty Campionato stands in, so _campionato is never null.
gioco::gioco(std::string playerId, Seat ownSeat, double gameId, int seats, std::string deckStyle, int gameType,
             bool isCampionato, std::string dbUrl, std::shared_ptr<Campionato> campionato)
    : pid(std::move(playerId)), gid(gameId), gDbUrl(std::move(dbUrl)), miaposizione(ownSeat),
      compagnoposizione(seats == 4 ? seatAfter(ownSeat, seats, kPartner) : 0), numgiocatori(seats),
      tipopartita(gameType), tipomazzo(std::move(deckStyle)), giocatori(seats), _isCampionato(isCampionato),
      _campionato(campionato ? std::move(campionato) : std::make_shared<Campionato>()) {}

Ptr<giocatore> gioco::playerAfterMe(int steps) const {
    return giocatori.at(seatAfter(miaposizione, numgiocatori, steps) - 1);
}

std::string gioco::idAfterMe(int steps) const {
    // At 1 vs 1 a step of 2 or 3 names no other seat and gives "0", as does a seat whose player is
    // not known yet.
    const auto player = steps < numgiocatori ? playerAfterMe(steps) : nullptr;
    return player ? player->pid : "0";
}

const carteprese& gioco::recordOf(Team team) const {
    // Static, because a reference to it is returned.
    static const carteprese nothingYet(0);
    return presegiocatori.empty() ? nothingYet : presegiocatori.at(team - 1);
}

void gioco::setHandsWon(Team team, int hands) {
    // Before the records exist the value is dropped; carryHandsWon therefore creates them first.
    if (!presegiocatori.empty())
        presegiocatori.at(team - 1).miopunteggioiniziomatch = hands;
}

void gioco::carryHandsWon(const gioco& previous) {
    // Fresh records set the card points and captured cards back to nothing; only the hands won are
    // copied, which are 0 if the previous hand had no records.
    presegiocatori = {carteprese(1), carteprese(2)};
    for (Team team = 1; team <= kTeams; ++team)
        setHandsWon(team, previous.recordOf(team).miopunteggioiniziomatch);
}

bool gioco::isTableFull() const {
    return std::ranges::all_of(giocatori, [](const Ptr<giocatore>& player) {
        return player && !player->nome.empty() && player->nome != localization::L_InAttesa;
    });
}

giocatore gioco::playerOf(const Reply& reply, Seat seat, const std::string& prefix) {
    const std::string number = std::to_string(seat);
    const std::string name = reply[prefix + number + "name"].text();
    // The waiting text holds a blank, and its first word would pass for a player's name.
    auto words = name == localization::L_InAttesa ? std::vector{name} : split(name, ' ');
    // A one-word name gets an empty second word, and from three words the third is dropped, so
    // both indexes below exist.
    words.resize(2);
    return {reply["player" + number].text(),
            reply[prefix + number + "pic"].text(),
            words[0],
            words[1],
            reply["p" + number + "url"].text(),
            reply["p" + number + "keepalive"],
            reply["points" + number].text(),
            reply["gift" + number].text()};
}

ServerRequest gioco::inGame(ServerRequest request) const {
    return request.with("GAMEID", gid).with("GAMETYPE", tipopartita);
}

} // namespace briscola
