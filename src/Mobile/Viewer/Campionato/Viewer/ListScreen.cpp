#include "Mobile/Viewer/Campionato/Viewer/ListScreen.h"

#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/Viewer/Campionato/Viewer/ContainerClassifica.h"
#include "Platform/Controls/ScrollPane.h"
#include "Platform/Controls/gifloading.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr Color kHeaderTop = 0x03C03C;
constexpr Color kHeaderBottom = 0x177245;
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
    const MobSettings& settings = mobSettings();
    const Rect header{ListRow::kMargin, top + kHeaderGap, ListRow::getW(), settings.stageH / 12};
    _mettiNomiColonne(header, columns);

    const double paneTop = header.bottom() + kHeaderGap;
    _scrollPane->moveTo(0, paneTop);
    _scrollPane->setSize(settings.stageW, settings.stageH - AdMan::getBannerSize().height - kBannerGap - paneTop);
    _gifLoading->moveTo((settings.stageW - _gifLoading->width()) / 2, settings.stageH / 2);

    for (const auto& row : _rows)
        row->orientationChange();
    _posizionaRighe();
}

void ListScreen::_mettiNomiColonne(const Rect& header, const Columns& columns) {
    const auto box = page().addChild(PubSettings::createBox(
        header.width, header.height, 0, 0, kHeaderTop, kHeaderBottom, 1, 1, ListRow::kCorner, ListRow::kBorder, 1));
    box->moveTo(header.x, header.y);
    const auto title = [&](const std::string& text, double left, Align align) {
        const auto field = box->add<Quorvali_TextField>(header.width - ListRow::kPadding - left, header.height,
                                                        Utils::getFontSizeMedium(), kWhite, align);
        field->setText(text);
        field->moveTo(left, (header.height - field->textHeight()) / 2);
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
