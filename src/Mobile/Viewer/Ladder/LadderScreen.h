#pragma once

#include "Mobile/Viewer/Ladder/LadderRows.h"
#include "Mobile/Viewer/Ladder/LadderTopRow.h"
#include "Platform/Clock.h"
#include "Platform/Controls/DataGrid.h"
#include "Platform/EventDispatcher.h"
#include "Utils/ServerRequest.h"

namespace briscola {

/// What the two ladders share: the top row, the grid, and the loading of views with its cache. At most one request is
/// in flight. The home button dispatches EXIT_LADDER_MOB, and leaves it to the owner to hide the screen.
class LadderScreen : public EventDispatcher {
public:
    /// Shows or hides the container.
    virtual void renderobject(bool show);
    /// Puts the current view on show, from the cache or by a request.
    virtual void refreshGrid();
    virtual void onStage_OrientationChange();

protected:
    LadderScreen(Ptr<Sprite> container, std::vector<DataGridColumn> columns);

    /// Position, name and the hidden addresses, followed by `others`.
    static std::vector<DataGridColumn> columnsWith(std::initializer_list<DataGridColumn> others);
    static DataGridColumn pointsColumn();
    static DataGridColumn hiddenColumn(const char* field);
    static void openProfile(const GridRow& row);

    virtual ServerRequest requestFor(const LadderView& view) const = 0;
    virtual LadderRows readRows(const Variables& reply) const = 0;
    virtual void onMouseCellClick(const GridRow& row, std::size_t column) = 0;

    /// Adds a button to the top row that is dimmed while a view loads.
    Ptr<ButtonOption> addCommand(const std::string& label, int fontSize, const Img_Man::Picture* picture = nullptr);
    /// Adds the command that hides this screen and dispatches `eventType`, by which the owner opens the other ladder.
    void addSwitch(const std::string& label, std::string_view eventType);

    Sprite& container() const { return *_container; }
    LadderView& view() { return _view; }
    void clearCache() { _cache.clear(); }
    void showSpinner() { _spinner->setVisible(true); }

private:
    struct Request {
        LadderView view;
        /// Cached rows have been put on show since it was sent.
        bool superseded = false;
    };

    void _posiziona();
    void abilitacontrolli(bool on);
    void dispatchNavigation(std::string_view type) const;
    void showFromCache(GridRows rows);
    void onDataLoad(const Reply& reply, const Request& request);
    void endLoading();

    Ptr<Sprite> _container;
    Ptr<Sprite> _backdrop;
    Ptr<LadderTopRow> _topRow;
    Ptr<DataGrid> _grid;
    Ptr<DisplayObject> _spinner;
    std::vector<Ptr<ButtonOption>> _commands;

    LadderView _view;
    /// By the view's query.
    std::map<std::string, GridRows> _cache;
    std::optional<Request> _inFlight;
    Timer _cacheDelay;
};

} // namespace briscola
