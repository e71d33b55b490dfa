/*
 * Builds one seat's view of a hand from the common deck order. The own hand, and with four players
 * the partner's, share their card objects with `myMazzo`, so a change to a card shows in both
 * places. Opponents' hands are only backs.
 */
#include "Controller/mazzo.h"

#include <algorithm>

namespace briscola {

mazzo::mazzo(const Deck& deck, Seat ownSeat, int seats, const std::string& style) : mytipo(style) {
    std::ranges::transform(deck, myMazzo.begin(), [&](Card card) { return make<carta>(card, style, ownSeat); });

    miecarte = deal(ownSeat);
    ordinacarteinmano();
    avv1carteinmano = backs(kHandSize);
    if (seats == 4) {
        avv2carteinmano = backs(kHandSize);
        avv3carteinmano = backs(kHandSize);
        compagnocarte = deal(seatAfter(ownSeat, seats, kPartner));
        for (const auto& card : compagnocarte)
            dcompagnocarte[card->nome] = card;
    }

    myMazzo.back()->isbriscola = true;
    arrcartecoperte = backs(stockSize(seats) - 1);
    // The trump lies at the front of the shown stock although it is the last card drawn, hence one
    // back fewer. It is the same object as in `myMazzo`.
    arrcartecoperte.insert(arrcartecoperte.begin(), myMazzo.back());
}

void mazzo::ordinacarteinmano() {
    std::ranges::sort(miecarte, std::greater{},
                      [](const Ptr<carta>& card) { return std::pair(card->semenumeric, card->valore); });
    for (int slot = 0; slot < std::ssize(miecarte); ++slot)
        miecarte[slot]->posInMano = slot;
}

Cards mazzo::deal(Seat seat) const {
    Cards hand;
    for (int slot = 0; slot < kHandSize; ++slot)
        hand.emplace_back(myMazzo.at(dealIndex(seat, slot)))->posInMano = slot;
    return hand;
}

Cards mazzo::backs(int count) const {
    Cards cards;
    for (int i = 0; i < count; ++i)
        cards.emplace_back(make<carta>())->setcartadorso(mytipo);
    return cards;
}

} // namespace briscola
