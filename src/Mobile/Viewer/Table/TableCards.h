#pragma once

#include "Controller/gioco.h"
#include "Mobile/Viewer/Table/TableGeometry.h"

namespace briscola {

/// The cards on the table: it shows the controller's own cards, each in its place. Seats are relative.
class TableCards : public Sprite {
public:
    /// `geometry` is the table's, and changes with it.
    explicit TableCards(const TableGeometry& geometry) : _geometry(geometry) {}

    /// Takes the cards of the last hand away.
    void clear();
    /// Lays out the trump, the stock and every hand as they stand between two tricks.
    void setupcartesultavolo(const gioco& hand);
    /// Moves what is on the table after the geometry has changed.
    void riposiziona();

    /// Shows `card` as the one that `seat` has played in this trick.
    void mostracarta(const Ptr<carta>& card, int seat);
    void nascondicartetirate();
    /// `seat` has played a card that no draw will replace.
    void takeBack(int seat);
    /// Frames the card that the player has just drawn, for a while.
    static void animazionicartepescate(carta& card);

private:
    struct Played {
        Ptr<carta> card;
        int seat;
    };

    void _prepareFaces();
    void _posizionaCartaBriscola();
    void _posizionaCartacopertaSetup();
    void setupmiecarte() { _posizionaMano(0); }
    void _posizionaMano(int seat);
    void _orientaCarteTirate();
    void spostaCartaRicevuta(const Played& played);
    void rimuovicarta(carta& card) { removeChild(card); }
    void _put(const Ptr<carta>& card, Point place, bool turned = false);

    const TableGeometry& _geometry;
    /// None until a hand is laid out: the controller has a deck long before, while the table waits.
    Ptr<mazzo> _deck;
    int _seats = 0;
    bool _trumpShows = false;
    std::vector<Played> _trick;
    Timer _preparing;
};

} // namespace briscola
