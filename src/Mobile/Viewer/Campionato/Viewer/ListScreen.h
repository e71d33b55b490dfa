#pragma once

#include "Mobile/Viewer/Campionato/Viewer/CampionatoScreen.h"
#include "Mobile/Viewer/Campionato/Viewer/ListRow.h"
#include "Utils/ServerRequest.h"

namespace briscola {

class ContainerClassifica;
class gifloading;
class ScrollPane;

/// The frame of the two rankings and the Palmares: a column header over a drag-scrolled list of rows, which one request
/// at a time fills.
class ListScreen : public CampionatoScreen {
protected:
    /// The titles over a row's first two columns; the third is always the points.
    struct Columns {
        std::string first;
        std::string second;
        double secondLeft = 0;
    };

    ListScreen(double contentHeight, double firstRowTop);

    /// Lays out the header, at `top`, and the list below it. Rows, scroll position and scroll maximum stay.
    void _mettiLista(double top, const Columns& columns);

    /// Empties the list and sends `request` for the player, unless a load is in flight: its reply will fill the list.
    void _carica(ServerRequest request);
    virtual void _getClassificaCallback(const Variables& reply) = 0;
    /// No reply came, or none that can be read.
    virtual void erroreIOFatal() {}

    /// Puts `rows` into the list and sets how far it scrolls.
    void _mettiRighe(std::vector<Ptr<ListRow>> rows);
    ScrollPane& pane() const { return *_scrollPane; }

private:
    void _mettiNomiColonne(const Rect& header, const Columns& columns);
    void _mettiContainerClassifica(double top);
    void _oggettiAttesaCaricamento();
    void _posizionaRighe();
    void _resetClassifica();

    double _firstRowTop;
    Ptr<ScrollPane> _scrollPane;
    Ptr<ContainerClassifica> _containerScrollable;
    std::vector<Ptr<ListRow>> _rows;
    /// Visible exactly while a load is in flight.
    Ptr<gifloading> _gifLoading;
};

} // namespace briscola
