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

} // namespace

ListScreen::ListScreen(double contentHeight, double firstRowTop)
    : _firstRowTop(firstRowTop), _scrollPane(backdropLayer().add<ScrollPane>(0, 0)),
      _containerScrollable(_scrollPane->content().add<ContainerClassifica>(contentHeight)),
      _gifLoading(add<gifloading>()) {
    _gifLoading->setVisible(false);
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
    for (const auto& row : _rows)
        row->orientationChange();
    _posizionaRighe();

    // The position and the maximum stay as the last reply set them, but rows that are lower now must not leave the
    // pane scrolled past the end of the list, showing nothing.
    const double listBottom = _firstRowTop + static_cast<double>(_rows.size()) * ListRow::getH();
    const double lastTop = std::max(listBottom - _scrollPane->height(), 0.0);
    if (_scrollPane->scrollPosition() > lastTop)
        _scrollPane->scrollTo(lastTop);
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

void ListScreen::_mettiRighe(std::vector<Ptr<ListRow>> rows) {
    _rows = std::move(rows);
    for (const auto& row : _rows)
        _containerScrollable->addChild(row);
    _posizionaRighe();

    // A list that fits still gives by one row, which shows that it can be dragged.
    const double overflow = static_cast<double>(_rows.size()) * ListRow::getH() - _scrollPane->height();
    _scrollPane->setMaxScrollPosition(overflow > 0 ? overflow : ListRow::getH());
}

void ListScreen::_posizionaRighe() {
    for (std::size_t index = 0; index < _rows.size(); ++index)
        _rows[index]->moveTo(ListRow::kMargin, _firstRowTop + static_cast<double>(index) * ListRow::getH());
}

void ListScreen::_resetClassifica() {
    _containerScrollable->removeChildren();
    _rows.clear();
}

} // namespace briscola
