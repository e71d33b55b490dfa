#include "Mobile/Viewer/Campionato/Viewer/ListScreen.h"

#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/Viewer/Campionato/Viewer/ContainerClassifica.h"
#include "Platform/Controls/ScrollPane.h"
#include "Platform/Controls/gifloading.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr double kHeaderGap = 5;
constexpr double kBannerGap = 10;
/// How many heights of the pane, above and below it, keep the rows that were built there: a finger that turns back
/// finds them ready, and a long list never holds more than a few screens of rows and pictures.
constexpr double kKeptPanes = 1;

} // namespace

ListScreen::ListScreen(double contentHeight, double firstRowTop)
    : _firstRowTop(firstRowTop), _scrollPane(backdropLayer().add<ScrollPane>(0, 0)),
      _containerScrollable(_scrollPane->content().add<ContainerClassifica>(contentHeight)),
      _gifLoading(add<gifloading>()) {
    _gifLoading->setVisible(false);
    _scrollPane->scrolled.connect(*this, [this] { _mostraRigheInVista(); });
}

void ListScreen::_mettiLista(double top, const Columns& columns) {
    const Rect header{ListRow::kMargin, top + kHeaderGap, ListRow::getW(), mobSettings().stageH / 12};
    _mettiNomiColonne(header, columns);
    _mettiContainerClassifica(header.bottom() + kHeaderGap);
    _oggettiAttesaCaricamento();
}

void ListScreen::_mettiContainerClassifica(double top) {
    _scrollPane->moveTo(0, top);
    _scrollPane->setSize(mobSettings().stageW, AdMan::bannerTop() - kBannerGap - top);
    for (const auto& [index, row] : _rows)
        row->orientationChange();
    _posizionaRighe();

    // The rows are of another height now: the maximum of the old size would stop the list short of its end, or let it
    // run on past it, over nothing. The position stays as far as the new maximum allows. Before the first reply
    // nothing scrolls.
    if (_scrollPane->maxScrollPosition() > 0) {
        _mettiMassimo();
        if (_scrollPane->scrollPosition() > _scrollPane->maxScrollPosition())
            _scrollPane->scrollTo(_scrollPane->maxScrollPosition());
    }
    _mostraRigheInVista();
}

void ListScreen::_oggettiAttesaCaricamento() {
    _gifLoading->moveTo((mobSettings().stageW - _gifLoading->width()) / 2, mobSettings().stageH / 2);
}

void ListScreen::_mettiNomiColonne(const Rect& header, const Columns& columns) {
    const auto box =
        page().addChild(PubSettings::createBox(header.width, header.height, 0, 0, palette::kGreenTop,
                                               palette::kGreenBottom, 1, 1, ListRow::kCorner, ListRow::kBorder, 1));
    box->moveTo(header.x, header.y);
    const auto title = [&](const std::string& text, double left, Align align) {
        const auto field = box->add<Quorvali_TextField>(header.width - ListRow::kPadding - left, header.height,
                                                        Utils::getFontSizeMedium(), kWhite, align);
        field->setCenteredText(text, left, header.height);
    };
    title(columns.first, ListRow::kPadding, Align::Left);
    title(columns.second, columns.secondLeft, Align::Left);
    title("Punti", ListRow::kPadding, Align::Right);
}

void ListScreen::_carica(ServerRequest request) {
    _resetClassifica();
    if (_gifLoading->visible())
        return;
    _gifLoading->setVisible(true);
    request.with("PLAYERID", pubSettings().pid).send(*this, [this](const Reply& reply) {
        _gifLoading->setVisible(false);
        if (reply.readable())
            _getClassificaCallback(reply.variables);
        else
            erroreIOFatal();
    });
}

void ListScreen::_mettiRighe(std::size_t count, RowMaker makeRow, std::optional<double> scrollPosition) {
    _resetClassifica();
    _rowCount = count;
    _makeRow = std::move(makeRow);
    _mettiMassimo();
    if (scrollPosition)
        _scrollPane->scrollTo(*scrollPosition);
    _mostraRigheInVista();
}

void ListScreen::_mettiMassimo() {
    // A list that fits still gives by one row, which shows that it can be dragged.
    const double overflow = static_cast<double>(_rowCount) * ListRow::getH() - _scrollPane->height();
    _scrollPane->setMaxScrollPosition(overflow > 0 ? overflow : ListRow::getH());
}

void ListScreen::_mostraRigheInVista() {
    const double rowHeight = ListRow::getH();
    if (rowHeight <= 0)
        return;
    const double top = _scrollPane->scrollPosition() - _firstRowTop;
    const double height = _scrollPane->height();
    const auto rowAt = [&](double y) {
        return y <= 0 ? 0 : std::min(_rowCount, static_cast<std::size_t>(y / rowHeight));
    };
    const auto rowAfter = [&](double y) { return std::min(_rowCount, rowAt(y) + 1); };

    const std::size_t keptFirst = rowAt(top - kKeptPanes * height);
    const std::size_t keptEnd = rowAfter(top + (1 + kKeptPanes) * height);
    for (auto it = _rows.begin(); it != _rows.end();) {
        if (it->first >= keptFirst && it->first < keptEnd) {
            ++it;
            continue;
        }
        _containerScrollable->removeChild(*it->second);
        it = _rows.erase(it);
    }

    for (std::size_t index = rowAt(top), end = rowAfter(top + height); index < end; ++index) {
        const auto [place, made] = _rows.try_emplace(index);
        if (!made)
            continue;
        place->second = _makeRow(index);
        // In the order of the list, beneath the rows below it.
        _containerScrollable->addChildAt(place->second, static_cast<std::size_t>(std::distance(_rows.begin(), place)));
        place->second->moveTo(ListRow::kMargin, _firstRowTop + static_cast<double>(index) * rowHeight);
    }
}

void ListScreen::_posizionaRighe() {
    for (const auto& [index, row] : _rows)
        row->moveTo(ListRow::kMargin, _firstRowTop + static_cast<double>(index) * ListRow::getH());
}

void ListScreen::_resetClassifica() {
    _containerScrollable->removeChildren();
    _rows.clear();
    _rowCount = 0;
    _makeRow = nullptr;
}

} // namespace briscola
