/*
 * Applies the rules to the table's state: who takes a trick, what is drawn after it and when the
 * game is over. `valutapresa` must run before `getnuovecarte`, because the winner it leaves in
 * `lastgiocatorepresa` decides which card each seat draws.
 */
#include "Controller/gioco.h"

namespace briscola {

void gioco::setinfocarta(carta& card) {
    card.valore = card.card().rank();
    card.punteggio = card.card().points() * kThirdsPerPoint;
}

bool gioco::ismessaggioammesso(const std::string& signal, const carta& card) const {
    return mazzopartita && msg.cansendmessage(signal, mazzopartita->miecarte, card.seme);
}

Seat gioco::valutapresa(bool resetReceived) {
    // With no cards on the table the last winner is returned again, so a repeated call counts no
    // trick twice.
    if (cartegiocata.empty() || !mazzopartita)
        return lastgiocatorepresa;

    std::vector<Play> trick;
    for (const auto& card : cartegiocata)
        trick.push_back({card->giocatore, card->card()});
    lastgiocatorepresa = trickWinner(trick, static_cast<Suit>(semebriscola.at(0)));
    presegiocatori.at(teamOf(lastgiocatorepresa) - 1).aggiornaCartePrese(cartegiocata);
    ultimamano = std::exchange(cartegiocata, {});
    if (resetReceived)
        cartericevute.clear();
    return lastgiocatorepresa;
}

void gioco::getnuovecarte() {
    if (!mazzopartita || !isnuovecarte())
        return;
    mazzo& deck = *mazzopartita;

    // Before the draws: the trump is both a place of the stock and the last card drawn, and must end up unplayed.
    int toMark = numgiocatori;
    for (const auto& place : deck.arrcartecoperte) {
        if (!place->usata && toMark-- > 0)
            place->usata = true;
    }

    if (ultimacartatirata) {
        poslibera = ultimacartatirata->posInMano;
        miacarta = drawInto(deck.miecarte, poslibera, miaposizione);
        deck.ordinacarteinmano();
    }
    if (ultimacartatiratacompagno && deck.dcompagnocarte.contains(ultimacartatiratacompagno->nome)) {
        // The partner's hand is not sorted, so the drawn card takes the slot of the played one.
        // Adding it to the map lets `takeMove` find it when it is played.
        const int slot = deck.dcompagnocarte[ultimacartatiratacompagno->nome]->posInMano;
        const auto drawn = drawInto(deck.compagnocarte, slot, compagnoposizione);
        deck.dcompagnocarte[drawn->nome] = drawn;
    }
}

Ptr<carta> gioco::drawInto(Cards& hand, int slot, Seat seat) {
    auto card = mazzopartita->myMazzo.at(drawIndex(seat, lastgiocatorepresa, moveidx, numgiocatori));
    card->usata = false;
    card->posInMano = slot;
    hand.at(slot) = card;
    return card;
}

// Call once per hand, as each call credits the winner: 2 to 1 becomes 3 to 1. False means that the
// game goes on, also after a drawn hand, which credits nobody.
bool gioco::getpartitaterminata() {
    const auto handTo = handWinner(recordOf(1).cardPoints(), recordOf(2).cardPoints());
    _ispatta = !handTo;
    if (!handTo)
        return false;
    setHandsWon(*handTo, recordOf(*handTo).miopunteggioiniziomatch + 1);

    const auto gameTo =
        gameWinner(recordOf(1).miopunteggioiniziomatch, recordOf(2).miopunteggioiniziomatch, punteggiovittoriapartita);
    if (!gameTo)
        return false;
    vincitorepartita = *gameTo;
    // Exactly one app reports: that of the winning team's first seat.
    if (miaposizione == vincitorepartita)
        notificapartitaterminata();
    else
        compensaClass(sonovincitore());
    return true;
}

} // namespace briscola
