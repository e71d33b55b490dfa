/*
 * Builds a framed panel with a title, a grid of votes and a close button, and fills it from one
 * server query. The constructor lays out the parts for the present stage size and sends the query
 * at once, whether or not the popup is on show. When the reply comes, onDataLoad fills the grid
 * and sets avg_voti, which the friends ladder checks before it shows the popup. Closing merely
 * hides it, so the same rows are there the next time.
 */
#include "Mobile/Viewer/Ladder/HitVotiRicevutiMob.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Controls/Button.h"
#include "Platform/Controls/DataGrid.h"
#include "Platform/Controls/gifloading.h"
#include "Utils/PubSettings.h"
#include "Utils/ReplyRow.h"
#include "Utils/ServerRequest.h"
#include "Viewer/HitRendererVotiRicevuti.h"
#include "common/Text.h"

#include <limits>

namespace briscola {

namespace {

// What the panel leaves free of the stage.
constexpr double kFreeWidth = 10;
constexpr double kFreeHeight = 200;

constexpr Color kFrameColor = 0x0C5A2A;
constexpr double kInset = 5;
/// How much narrower than the panel the title is.
constexpr double w_diff_title = 100;
constexpr double h_diff_title = 60;
constexpr double kTitleTextTop = 10;
constexpr TextFormat kTitleFormat{.font = kInformalFont, .size = 20, .align = Align::Center};
constexpr DataGrid::Format kGridFormat{
    PlayerCell::kRowHeight, {.font = kInformalFont, .size = 21}, {.font = kInformalFont, .size = 17}};
constexpr double kBelowGrid = 100;
constexpr double kCloseWidth = 120;
constexpr double kCloseHeight = 80;
constexpr int kCloseFontSize = 16;
constexpr double kSpinnerOffset = 5;

Ptr<Sprite> framedBox(double width, double height) {
    return PubSettings::createBoxCustom(width, height, kInset, kFrameColor, PubSettings::borderForms,
                                        PubSettings::bgForms, kWhite);
}

// Takes the fields by position: name, picture, profile address, vote. A change in the server's
// order has to be followed here.
GridRows readVotes(const Variables& reply) {
    GridRows rows;
    for (const ReplyRow& fields : listRows(reply)) {
        rows.push_back({{VoteRow::u_name, fields[0]},
                        {VoteRow::pic, fields[1]},
                        {VoteRow::url, fields[2]},
                        {VoteRow::vote, fields[3]}});
    }
    return rows;
}

// Votes of 4, 5 and 3 give 12 / 3 = 4. The NaN for an empty list differs from kNotRead, so a
// player without votes can still open the popup.
double averageVote(const GridRows& rows) {
    double sum = 0;
    for (const GridRow& row : rows)
        sum += row[VoteRow::vote].integer();
    return rows.empty() ? std::numeric_limits<double>::quiet_NaN() : sum / static_cast<double>(rows.size());
}

} // namespace

// The layout methods can rely on myw and myh, since default member initialisers run before the
// constructor's body.
HitVotiRicevutiMob::HitVotiRicevutiMob() {
    _mettiPannello();
    _mettiGrid();
    _mettiChiudi();
    _spinner = add<gifloading>();
    _spinner->moveTo(myw / 2.0 - kSpinnerOffset, myh / 2.0 - kSpinnerOffset);

    ServerRequest::query("getVotiRicevuti").with("FBID", pubSettings().pid).send(*this, [this](const Reply& reply) {
        onDataLoad(reply);
    });
}

// A stage of 400 by 700 gives a panel of 390 by 500.
int HitVotiRicevutiMob::widthForStage() {
    return toInt(mobSettings().stageW - kFreeWidth);
}

int HitVotiRicevutiMob::heightForStage() {
    return toInt(mobSettings().stageH - kFreeHeight);
}

// The title reaches above the panel, so content.y is negative and has to be scaled and subtracted
// too. With content.y at -30, a scale of 0.5 and area.y at 100, the popup moves to 115 and its top
// edge lands on 100.
void HitVotiRicevutiMob::stretchOver(const Rect& area) {
    const Rect content = localBounds();
    setScale(area.width / content.width, area.height / content.height);
    moveTo(area.x - content.x * scale().x, area.y - content.y * scale().y);
}

void HitVotiRicevutiMob::_mettiPannello() {
    addChild(framedBox(myw, myh));

    const auto title = addChild(framedBox(myw - w_diff_title, h_diff_title));
    // Centres the title across the panel and lifts it by half its height, so that the panel's top
    // edge runs through its middle.
    title->moveTo(w_diff_title / 2, -h_diff_title / 2);
    const auto text = title->add<TextField>(myw - w_diff_title, h_diff_title - kTitleTextTop, kTitleFormat);
    text->setY(kTitleTextTop);
    text->setText(localization::L_GradimentiRicevuti);
}

void HitVotiRicevutiMob::_mettiGrid() {
    const CellFactory cells = cellsOf<HitRendererVotiRicevuti>();
    std::vector<DataGridColumn> columns{
        {.dataField = VoteRow::u_name, .headerText = localization::L_nome, .cellRenderer = cells},
        {.dataField = VoteRow::pic, .visible = false},
        {.dataField = VoteRow::url, .visible = false},
        {.dataField = VoteRow::vote, .headerText = localization::L_voto, .cellRenderer = cells}};
    _grid = add<DataGrid>(std::move(columns), kGridFormat);
    _grid->moveTo(kInset, h_diff_title / 2);
    // On a panel 500 high the grid runs from 30 to 400, and the close button starts at 500 - 80 -
    // 5 = 415. A taller button needs a larger kBelowGrid.
    _grid->setSize(myw - 2 * kInset, myh - _grid->y() - kBelowGrid);
    // The address comes from the hidden url column, so a tap on either visible cell opens the
    // profile of that row's voter.
    _grid->cellTapped.connect(
        *this, [](const GridRow& row, std::size_t) { PubSettings::navigateAbsTourl(row[VoteRow::url].text()); });
}

void HitVotiRicevutiMob::_mettiChiudi() {
    const auto close = add<Button>(localization::L_Chiudi);
    close->setSize(kCloseWidth, kCloseHeight);
    close->setFontSize(kCloseFontSize);
    close->moveTo((myw - kCloseWidth) / 2, myh - kCloseHeight - kInset);
    close->onTap(*this, [this] { setVisible(false); });
}

void HitVotiRicevutiMob::onDataLoad(const Reply& reply) {
    // The spinner goes before the reply is checked, so it doesn't keep turning after a failure. In
    // that case avg_voti stays at kNotRead.
    _spinner->setVisible(false);
    if (!reply.readable())
        return;
    _grid->setRows(readVotes(reply.variables));
    avg_voti = averageVote(_grid->rows());
}

} // namespace briscola
