#pragma once

#include "Mobile/Viewer/Campionato/Viewer/CampionatoScreen.h"
#include "Mobile/Viewer/Campionato/Viewer/ListRow.h"
#include "Utils/ServerRequest.h"

#include <map>
#include <optional>

namespace briscola {

class ContainerClassifica;
class gifloading;
class ScrollPane;

/// The frame of the two rankings and the Palmares: a column header over a drag-scrolled list of rows, which one request
/// at a time fills. A row is made when it first comes into view and dropped when it lies far out of view, so a list of
/// thousands costs no more than a short one.
class ListScreen : public CampionatoScreen {
protected:
    /// Makes the row at an index of the list, drawn for the current stage size.
    using RowMaker = std::function<Ptr<ListRow>(std::size_t index)>;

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

    /// Fills the list with `count` rows, sets how far it scrolls, and scrolls it to `scrollPosition` unless that is
    /// none.
    void _mettiRighe(std::size_t count, RowMaker makeRow, std::optional<double> scrollPosition);
    /// The same with a `Row` made from each of `items`.
    template <class Row, class Item>
    void _mettiRighe(std::vector<Item> items, std::optional<double> scrollPosition) {
        const std::size_t count = items.size();
        _mettiRighe(
            count, [items = std::move(items)](std::size_t index) { return make<Row>(items.at(index)); },
            scrollPosition);
    }
    ScrollPane& pane() const { return *_scrollPane; }

private:
    void _mettiNomiColonne(const Rect& header, const Columns& columns);
    void _mettiContainerClassifica(double top);
    void _oggettiAttesaCaricamento();
    /// For the rows of the last reply, at the current stage size.
    void _mettiMassimo();
    void _mostraRigheInVista();
    void _posizionaRighe();
    void _resetClassifica();

    double _firstRowTop;
    Ptr<ScrollPane> _scrollPane;
    Ptr<ContainerClassifica> _containerScrollable;
    std::size_t _rowCount = 0;
    RowMaker _makeRow;
    /// By index: those in view and near it.
    std::map<std::size_t, Ptr<ListRow>> _rows;
    /// Visible exactly while a load is in flight.
    Ptr<gifloading> _gifLoading;
};

} // namespace briscola
