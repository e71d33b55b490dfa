#pragma once

#include "Platform/Display/Geometry.h"

#include <optional>

namespace briscola {

/// Where everything stands on a table of a given size. Seats are relative: 0 is the player's own, 1 the next, and at
/// 2 vs 2, 2 the partner and 3 the previous one. A card's place is that of its own top-left corner, in whole pixels.
class TableGeometry {
public:
    /// `badgeSide` is what the table began with; without it, it is the card width.
    TableGeometry(double stageWidth, double stageHeight, double bannerHeight, int seats,
                  std::optional<double> badgeSide = {});

    double cardWidth() const { return _cw; }
    double cardHeight() const { return _ch; }
    double badgeSide() const { return _badge; }

    Point badge(int seat) const;
    /// Of the `k`th card, from 0, that `seat` still holds.
    Point handCard(int seat, int k) const;
    /// Whether the cards of `seat` lie along a side edge, a quarter turn clockwise.
    bool handIsTurned(int seat) const;
    Point stockCard(int index) const;
    /// The trump lies a quarter turn clockwise, so this is the top-right corner of what it covers.
    Point trump() const;
    Point playedCard(int seat) const;

    Point infoButton() const;
    Point chatButton() const;
    double cardCountTop(double textHeight) const;
    Rect resumeButton() const;
    Point partnerBox(double width) const;
    Point forfeitBox(double width, double height) const;

private:
    /// Of the bottom row, which the opponent's backs mirror at 1 vs 1.
    double handX(int k) const;
    Point _posizionaMiaCarta(int k) const;
    Point _posioznaCartaAvv(int k) const;
    Point _posizionaCartaAvv2v2(int seat, int k) const;

    /// The left end of the line between the own played card and the one across.
    Point trickOrigin() const;
    Point _calcolaPosizoniMiaCartatirta() const;
    Point _calcolaPosiCarteRicevute(int seat) const;

    double _w;
    double _stageHeight;
    /// Without the banner.
    double _h;
    bool _pairs;
    /// By the whole stage; decides where the cards go.
    bool _landscape;
    /// By the room above the banner; decides the card size and where the partner sits.
    bool _wide;
    double _cw;
    double _ch;
    double _badge;
};

} // namespace briscola
