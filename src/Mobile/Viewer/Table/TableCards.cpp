#include "Mobile/Viewer/Table/TableCards.h"

namespace briscola {

namespace {

constexpr Millis kDrawnCardFramed{3000};
constexpr Millis kPreparePeriod{100};
constexpr double kQuarterTurn = 90;

const Cards& handOf(const mazzo& deck, int seat) {
    return *std::array{&deck.miecarte, &deck.avv1carteinmano, &deck.avv2carteinmano, &deck.avv3carteinmano}.at(seat);
}

int& backsShown(mazzo& deck, int seat) {
    return *std::array{&deck.avv1numcarteinmano, &deck.avv2numcarteinmano, &deck.avv3numcarteinmano}.at(seat - 1);
}

} // namespace

void TableCards::clear() {
    removeChildren();
    _preparing.stop();
    _deck.reset();
    _trick.clear();
}

void TableCards::setupcartesultavolo(const gioco& hand) {
    if (!_deck)
        _prepareFaces();
    _deck = hand.mazzopartita;
    _seats = hand.numgiocatori;
    _trumpShows = hand.mostrabriscola();
    riposiziona();
}

void TableCards::riposiziona() {
    if (!_deck)
        return;
    _posizionaCartaBriscola();
    _posizionaCartacopertaSetup();
    setupmiecarte();
    for (int seat = 1; seat < _seats; ++seat)
        _posizionaMano(seat);
    _orientaCarteTirate();
}

void TableCards::mostracarta(const Ptr<carta>& card, int seat) {
    spostaCartaRicevuta(_trick.emplace_back(Played{card, seat}));
}

void TableCards::nascondicartetirate() {
    for (const auto& played : _trick)
        rimuovicarta(*played.card);
    _trick.clear();
}

void TableCards::takeBack(int seat) {
    int& shown = backsShown(*_deck, seat);
    if (shown == 0)
        return;
    carta& back = *handOf(*_deck, seat).at(--shown);
    back.usata = true;
    rimuovicarta(back);
}

void TableCards::animazionicartepescate(carta& card) {
    card.sethighlightOrangeMob();
    card.after(kDrawnCardFramed, [&card] { card.setnormalsizeMob(); });
}

/// One face at a time, so that no later move or deal has to wait for a picture and no frame is held up.
void TableCards::_prepareFaces() {
    _preparing.start(kPreparePeriod, [this] {
        for (const auto& side : _deck->myMazzo.at(_preparing.count() - 1)->children())
            side->prepare();
        if (_preparing.count() == kDeckSize)
            _preparing.stop();
    });
}

void TableCards::_posizionaCartaBriscola() {
    const auto& trump = _deck->myMazzo.back();
    // Once it is drawn, the trump may be on show elsewhere: in the own hand, laid out next, or in the partner's box.
    if (_trumpShows)
        _put(trump, _geometry.trump(), true);
    else
        rimuovicarta(*trump);
}

void TableCards::_posizionaCartacopertaSetup() {
    const Cards& stock = _deck->arrcartecoperte;
    // The last place stands for the trump, which is drawn last although it heads the list.
    for (int index = 1; index < std::ssize(stock) - 1; ++index) {
        if (stock[index]->usata)
            rimuovicarta(*stock[index]);
        else
            _put(stock[index], _geometry.stockCard(index));
    }
}

void TableCards::_posizionaMano(int seat) {
    int k = 0;
    for (const auto& card : handOf(*_deck, seat)) {
        if (!card->usata)
            _put(card, _geometry.handCard(seat, k++), _geometry.handIsTurned(seat));
    }
}

void TableCards::_orientaCarteTirate() {
    for (const Played& played : _trick)
        spostaCartaRicevuta(played);
}

void TableCards::spostaCartaRicevuta(const Played& played) {
    _put(played.card, _geometry.playedCard(played.seat));
}

void TableCards::_put(const Ptr<carta>& card, Point place, bool turned) {
    card->resizeCarta(_geometry.cardHeight());
    card->setRotation(turned ? kQuarterTurn : 0);
    addChild(card)->moveTo(place);
}

} // namespace briscola
