#pragma once

#include "Controller/carta.h"
#include "Platform/Display/TextField.h"

namespace briscola {

/// The box in which a player sees the partner's hand, once the stock has run out.
class sprCarteCompagnoMob : public Sprite {
public:
    sprCarteCompagnoMob();

    /// Takes the cards of `hand` that are not yet played as its children.
    void mostra(std::span<const Ptr<carta>> hand);
    /// Takes the cards out and hides the box.
    void reset();

    double getMyW() const { return _width; }
    double getMyH() const { return _height; }

private:
    double _width;
    double _height;
    Ptr<TextField> _title;
    Ptr<Sprite> _cards;
};

} // namespace briscola
