#pragma once

#include "Controller/carta.h"
#include "Platform/Display/TextField.h"

namespace briscola {

/// The panel with the scores and the last trick, over a veil. It starts hidden and closes on a tap, except on what its
/// owner has added to it.
class sprMostraInfoGameMob : public Sprite {
public:
    sprMostraInfoGameMob();

    /// The panel itself, placed by `mostra`.
    Ptr<Sprite> _box;
    /// A child of `_box`.
    Ptr<TextField> _lblUltimaPresa;

    /// Takes `trick`'s cards, each of which carries its player's seat, as its children. Points are whole card points:
    /// those of the hand under way, and those of each finished hand, oldest first.
    void mostra(std::span<const Ptr<carta>> trick, Seat ownSeat, int players, int ownPoints, int opponentPoints,
                const std::string& winScore, std::span<const int> ownHands, std::span<const int> opponentHands);
    /// Takes the cards out.
    void reset() { _cards->removeChildren(); }

    double getMyW() const { return _width; }
    double getMyH() const { return _height; }

private:
    Ptr<TextField> _mettiRiga();
    void _posizionaRighe();
    void _mettiCarte(std::span<const Ptr<carta>> trick, Seat ownSeat, int players);

    double _width;
    double _height;
    Ptr<Sprite> _rules;
    Ptr<Sprite> _cards;
    Ptr<TextField> _title;
    Ptr<TextField> _winScore;
    Ptr<TextField> _opponentPoints;
    Ptr<TextField> _ownPoints;
};

} // namespace briscola
