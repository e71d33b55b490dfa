#pragma once

#include "Controller/carta.h"

namespace briscola {

/// The deck of one hand, dealt as one seat sees it. Every app deals the same order in the same way, so all agree on who
/// holds what without being told.
class mazzo {
public:
    /// A placeholder with no hands and no stock.
    mazzo() = default;
    mazzo(const Deck& deck, Seat ownSeat, int seats, const std::string& style);

    /// By suit, "s", "d", "c", "b", and within a suit from the highest rank; renumbers the slots.
    void ordinacarteinmano();

    /// In the order of dealing and drawing; the last card is the trump.
    Cards myMazzo = Cards(kDeckSize);
    /// The own hand. A played card keeps its slot until a drawn one takes it.
    Cards miecarte;
    /// The partner's hand, never sorted; empty at 1 vs 1.
    Cards compagnocarte;
    /// Every card that has been in the partner's hand, by code.
    std::map<std::string, Ptr<carta>> dcompagnocarte;
    /// The stock as the table shows it: the trump card itself, then backs.
    Cards arrcartecoperte;

    // The backs that stand for the hands of relative seats 1 to 3 (only 1 at 1 vs 1), and how many of them still show.
    Cards avv1carteinmano;
    Cards avv2carteinmano;
    Cards avv3carteinmano;
    int avv1numcarteinmano = kHandSize;
    int avv2numcarteinmano = kHandSize;
    int avv3numcarteinmano = kHandSize;

    /// The deck style.
    std::string mytipo;

private:
    Cards deal(Seat seat) const;
    Cards backs(int count) const;
};

} // namespace briscola
