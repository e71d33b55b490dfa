/*
 * Loads ladder views into a grid and keeps the larger ones in a cache. A tap on a period tab
 * changes _view and calls refreshGrid, which takes the rows from the cache after a short delay or
 * sends a request built by the derived class. Replies reach onDataLoad, which shows them if they
 * still fit the selected view and otherwise starts a load for that view if it isn't cached. The
 * grid and the added commands are disabled from refreshGrid until endLoading, while the period
 * tabs stay usable, so the view can change while a request is under way.
 */
#include "Mobile/Viewer/Ladder/LadderScreen.h"

#include "Events/Tabevents.h"
#include "Locale/localization.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Application.h"
#include "Platform/Controls/gifloading.h"
#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "Viewer/LadderRow.h"
#include "Viewer/MyRendererLadder.h"

namespace briscola {

namespace {

constexpr TextFormat kGridText{.font = kInformalFont, .size = 14};
constexpr double kGapAboveBanner = 5;
/// A view with fewer players is asked for again at every refresh.
constexpr std::size_t kMinPlayersToCache = 9;
/// Long enough for the player to see that a tap on a cached view has done something.
constexpr Millis kCacheDelay{200};

// Fills the space between the top row and the banner. With the banner at 700 the buttons are 100
// high, so the grid runs from 120 to 695.
Rect gridRect() {
    constexpr double margin = LadderTopRow::kMargin;
    const double top = LadderTopRow::tab_h() + 2 * margin;
    const double bottom = AdMan::bannerTop() - kGapAboveBanner;
    return {margin, top, mobSettings().stageW - 2 * margin, bottom - top};
}

} // namespace

LadderScreen::LadderScreen(Ptr<Sprite> container, std::vector<DataGridColumn> columns)
    : _container(std::move(container)), _backdrop(_container->add<Sprite>()), _topRow(_container->add<LadderTopRow>()),
      _grid(_container->add<DataGrid>(std::move(columns),
                                      DataGrid::Format{PlayerCell::kRowHeight, kGridText, kGridText})),
      _spinner(_container->add<gifloading>()) {
    _topRow->homeTapped.connect(*this, [this] { dispatchNavigation(Tabevents::EXIT_LADDER_MOB); });
    _topRow->periodTapped.connect(*this, [this](LadderPeriod period) {
        _view.classificaattuale = period;
        // A virtual call, so that a derived screen can hold the load back, as the friends ladder
        // does until it has a friend list.
        refreshGrid();
    });
    _grid->cellTapped.connect(*this, [this](const GridRow& row, std::size_t column) { onMouseCellClick(row, column); });
    _spinner->setVisible(false);
    _posiziona();
    // Nothing is loaded yet. The owner has to call refreshGrid, and the end of that load enables
    // the controls.
    abilitacontrolli(false);
}

void LadderScreen::renderobject(bool show) {
    _container->setVisible(show);
}

void LadderScreen::refreshGrid() {
    abilitacontrolli(false);
    showSpinner();
    _grid->setRows({});
    // Otherwise the rows of a cached view chosen a moment ago could still turn up in the view
    // chosen now.
    _cacheDelay.stop();

    if (const auto cached = _cache.find(_view.query()); cached != _cache.end()) {
        // While a request is in flight, a view that isn't cached sends nothing; onDataLoad sees to
        // it when the reply arrives.
        showFromCache(cached->second);
    } else if (!_inFlight) {
        _inFlight = Request{_view};
        requestFor(_view).send(*this, [this](const Reply& reply) {
            // Empties _inFlight before the reply is handled, because onDataLoad may call
            // refreshGrid, which sends only when nothing is in flight.
            if (const auto request = std::exchange(_inFlight, std::nullopt))
                onDataLoad(reply, *request);
        });
    }
}

void LadderScreen::onStage_OrientationChange() {
    _posiziona();
}

std::vector<DataGridColumn> LadderScreen::columnsWith(std::initializer_list<DataGridColumn> others) {
    std::vector<DataGridColumn> columns{
        {LadderRow::Posizione, localization::L_Posizione, 1.0 / 8, SortAs::Number},
        {LadderRow::Nome, localization::L_nome, 1.0 / 2, SortAs::Text, cellsOf<MyRendererLadder>()},
        hiddenColumn(LadderRow::PICTURE),
        hiddenColumn(LadderRow::PROFILE_URL)};
    columns.insert(columns.end(), others);
    return columns;
}

DataGridColumn LadderScreen::pointsColumn() {
    return {LadderRow::Punteggio, localization::L_Punteggio, 1.0 / 4, SortAs::Number};
}

DataGridColumn LadderScreen::hiddenColumn(const char* field) {
    return {.dataField = field, .width = 0};
}

void LadderScreen::openProfile(const GridRow& row) {
    if (!PubSettings::navigateAbsTourl(row[LadderRow::PROFILE_URL].text()))
        trace("Error occurred!");
}

Ptr<ButtonOption> LadderScreen::addCommand(const std::string& label, int fontSize, const Img_Man::Picture* picture) {
    auto button = _topRow->addButton(label, fontSize, picture);
    _commands.push_back(button);
    // Gives the new button the grid's present state, so one added in a derived constructor starts
    // out disabled.
    abilitacontrolli(_grid->enabled());
    return button;
}

// The handler keeps eventType as a view, so its characters must outlive the button, as those of a
// Tabevents constant do.
void LadderScreen::addSwitch(const std::string& label, std::string_view eventType) {
    addCommand(label, Utils::getFontSizeMedium())->onTap(*this, [this, eventType] {
        renderobject(false);
        dispatchNavigation(eventType);
    });
}

void LadderScreen::_posiziona() {
    _backdrop->clearDrawing();
    _backdrop->drawBox({0, 0, mobSettings().stageW, mobSettings().stageH}, {.fill = Fill{palette::kBackdropRed}});
    _topRow->riposiziona();

    const Rect grid = gridRect();
    _grid->moveTo(grid.x, grid.y);
    _grid->setSize(grid.width, grid.height);
    _spinner->moveTo(grid.center().x - _spinner->width() / 2, grid.center().y - _spinner->height() / 2);
}

void LadderScreen::abilitacontrolli(bool on) {
    _grid->setEnabled(on);
    for (const auto& command : _commands)
        command->setEnabled(on);
}

void LadderScreen::dispatchNavigation(std::string_view type) const {
    dispatchEvent(Tabevents(type, "", 0, 0, "", ""));
}

// Takes the rows by value, since the cache may be cleared before the delay is over. A reply still
// on its way is marked so that it doesn't replace these rows.
void LadderScreen::showFromCache(GridRows rows) {
    if (_inFlight)
        _inFlight->superseded = true;
    _cacheDelay.startOnce(kCacheDelay, [this, rows = std::move(rows)] {
        _grid->setRows(rows);
        endLoading();
    });
}

void LadderScreen::onDataLoad(const Reply& reply, const Request& request) {
    // Comes first, because refreshGrid below may begin a new load, which must leave the spinner on
    // and the controls off.
    endLoading();
    if (reply.ioError())
        trace("Error loading URL. " + reply.error);

    // If Week is tapped while Month is loading, the reply for Month is dropped and Week is
    // requested now, unless it is in the cache.
    if (request.superseded || request.view != _view) {
        // The view selected meanwhile has been waiting for its turn.
        if (!_cache.contains(_view.query()))
            refreshGrid();
    } else if (reply.readable()) {
        LadderRows ladder = readRows(reply.variables);
        // Invitations don't count: three friends in a ladder of twenty rows are not cached. The
        // copy has to be made before the rows are moved into the grid.
        if (ladder.players >= kMinPlayersToCache)
            _cache[_view.query()] = ladder.rows;
        _grid->setRows(std::move(ladder.rows));
    }
}

void LadderScreen::endLoading() {
    _spinner->setVisible(false);
    abilitacontrolli(true);
}

} // namespace briscola
