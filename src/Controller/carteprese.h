#pragma once

#include "Controller/carta.h"

namespace briscola {

/// What one team has captured in this hand, and the hands that it has won.
struct carteprese {
    explicit carteprese(Team team) : miaposizione(team) {}

    void aggiornaCartePrese(const Cards& trick) {
        for (const auto& card : trick) {
            mycarte.push_back(card);
            punteggiomatch += card->punteggio;
        }
    }

    int cardPoints() const { return static_cast<int>(punteggiomatch / kThirdsPerPoint); }

    /// Card points, in thirds.
    double punteggiomatch = 0;
    /// Hands won.
    int miopunteggioiniziomatch = 0;
    Cards mycarte;
    Team miaposizione;
};

} // namespace briscola
