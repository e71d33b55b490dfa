/*
 * Computes the card size and every position on the table from the stage size, the banner and the
 * number of seats. The constructor fixes the measures, and the other methods derive places from
 * them without changing anything, so a new size needs a new object. Many places build on others:
 * hands hang on the badges, the buttons stack above the own badge, and played cards are set around
 * `trickOrigin`.
 */
#include "Mobile/Viewer/Table/TableGeometry.h"

#include "Mobile/MobUtils/MobSettings.h"

#include <cmath>

namespace briscola {

namespace {

constexpr double kMargin = 6;
/// Between the edge of the table and a badge or a button.
constexpr double kEdge = 3;
/// Of a card that is pushed over an edge, the share that is out of sight.
constexpr double kTucked = 0.75;
/// The step between fanned backs, in card widths.
constexpr double kFan = 0.2;
constexpr double kStockStep = 0.1;
constexpr double kResumeWidth = 300;

Point whole(double x, double y) {
    return {std::trunc(x), std::trunc(y)};
}

} // namespace

// `_wide` is computed from `_w` and `_h`, which must stay declared before it. It can differ from
// `_landscape`: a 700x720 stage with a banner of 50 is portrait, yet wide, as 700 exceeds 670.
TableGeometry::TableGeometry(double stageWidth, double stageHeight, double bannerHeight, int seats,
                             std::optional<double> badgeSide)
    : _w(stageWidth), _stageHeight(stageHeight), _h(stageHeight - bannerHeight), _pairs(seats == 4),
      _landscape(stageWidth > stageHeight), _wide(_w > _h) {
    if (_wide) {
        _ch = (_h - 6 * kMargin) / 3.5;
        _cw = _ch * MobSettings::originCartaW / MobSettings::originCartaH;
    } else {
        // At 1 vs 1 on a width of 720 a card is 172.5 wide: three cards from x = 6 end at 535.5,
        // just short of the badge at 544.
        _cw = _pairs ? (_w - 6 * kMargin) / 5.3 : (_w - 5 * kMargin) / 4;
        _ch = _cw * MobSettings::originCartaH / MobSettings::originCartaW;
    }
    _badge = badgeSide.value_or(_cw);
}

Point TableGeometry::badge(int seat) const {
    const double right = _w - _badge - kEdge;
    switch (seat) {
    case 0:
        return whole(right, _h - _badge - kEdge);
    case 1:
        return whole(right, kEdge);
    case 2:
        return whole(_wide ? _w / 2 - 2 * _badge - (1.5 * _cw + 5) : kEdge, kEdge);
    default:
        return whole(kEdge, _h / 2 - 35);
    }
}

// In landscape card 0 is the rightmost, and the row is roughly centred on the room left of the
// badge: with the badge at 1000 and cards 100 wide, they start at 556, 446 and 336. Portrait at 2
// vs 2 also runs leftwards, from the badge; portrait at 1 vs 1 runs rightwards from the margin.
double TableGeometry::handX(int k) const {
    const double badgeX = badge(0).x;
    if (_landscape)
        return badgeX / 2 - 1.1 * k * _cw + _cw / 2 + kMargin;
    return _pairs ? badgeX - 1.1 * k * _cw - _cw - kMargin : kMargin + k * (_cw + kMargin);
}

Point TableGeometry::handCard(int seat, int k) const {
    if (seat == 0)
        return _posizionaMiaCarta(k);
    return _pairs ? _posizionaCartaAvv2v2(seat, k) : _posioznaCartaAvv(k);
}

Point TableGeometry::_posizionaMiaCarta(int k) const {
    return whole(handX(k), _h - _ch - 5);
}

Point TableGeometry::_posioznaCartaAvv(int k) const {
    return whole(handX(k), _landscape ? 5 - kTucked * _ch : 5);
}

// A turned card reaches left and down from its corner, hence `_ch` in the x of seat 3. For seat 1
// in portrait, with cards 200 high, x is 140 beyond the right edge and 60 pixels stay in sight.
Point TableGeometry::_posizionaCartaAvv2v2(int seat, int k) const {
    const double tucked = kTucked * _ch;
    const Point player = badge(seat);
    const double fan = kFan * k * _cw;
    if (seat == 2)
        return whole(player.x + _badge - 5 + fan, -tucked);
    if (seat == 3)
        return whole(5 + _ch - tucked, player.y - _cw - fan);
    if (_landscape)
        return whole(player.x - 5 - fan - _cw, -tucked);
    return whole(_w - 10 + tucked, player.y + std::trunc(_cw) - 10 + fan);
}

// Must agree with the branches of `_posizionaCartaAvv2v2` that place a card for lying on its side.
bool TableGeometry::handIsTurned(int seat) const {
    return _pairs && (seat == 3 || (seat == 1 && !_landscape));
}

// The step is a tenth of a pixel, so the pile shifts by one pixel about every ten cards.
Point TableGeometry::stockCard(int index) const {
    const double left = _landscape && !_pairs ? kEdge : std::trunc(-kTucked * _cw);
    return whole(left + kStockStep * index, _pairs ? _h - _ch - kEdge : _h / 2 - _ch / 2);
}

Point TableGeometry::trump() const {
    if (_pairs)
        return whole(_landscape ? _ch : _ch / 2, _h - _cw);
    return whole(_landscape ? 30 + _ch : kTucked * _ch, (_h - _ch) / 2 + 20);
}

Point TableGeometry::playedCard(int seat) const {
    return seat == 0 ? _calcolaPosizoniMiaCartatirta() : _calcolaPosiCarteRicevute(seat);
}

Point TableGeometry::trickOrigin() const {
    return {_w / 2 - _cw / 2, _landscape ? _h / 2 - _ch / 2 : _h / 2};
}

Point TableGeometry::_calcolaPosizoniMiaCartatirta() const {
    const auto [x, y] = trickOrigin();
    return whole(x, y + (_pairs ? 5 : 2));
}

// With `_h` 720 and cards 200 high in landscape at 1 vs 1, the origin's y is 260: the own card
// lies at 262, the other at 58. Neighbours at 2 vs 2 straddle that line, one on each side.
Point TableGeometry::_calcolaPosiCarteRicevute(int seat) const {
    const auto [x, y] = trickOrigin();
    if (seat == 2 || !_pairs)
        return whole(x, y - _ch - 2);
    return whole(seat == 1 ? x + _cw + 5 : x - _cw - 5, y - _ch / 2);
}

Point TableGeometry::infoButton() const {
    return whole(badge(0).x, badge(0).y - _badge - 15);
}

Point TableGeometry::chatButton() const {
    return whole(infoButton().x, infoButton().y - _badge - 10);
}

double TableGeometry::cardCountTop(double textHeight) const {
    return (_pairs ? _h - _ch : _h / 2 - _ch / 2) - textHeight - 5;
}

Rect TableGeometry::resumeButton() const {
    return {(_w - kResumeWidth) / 2, (_h - 150) / 2, kResumeWidth, _stageHeight / 4};
}

Point TableGeometry::partnerBox(double width) const {
    return {(_w - width) / 2, 30};
}

Point TableGeometry::forfeitBox(double width, double height) const {
    return {(_w - width) / 2, (_h - height) / 2};
}

} // namespace briscola
