#pragma once

#include "Media/Img_Man.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Ladder/LadderView.h"

namespace briscola {

/// The six buttons above a ladder: home, the three period tabs, and two that the ladder adds. Every one takes taps at
/// all times, dimmed or not.
class LadderTopRow : public Sprite {
public:
    static constexpr double kMargin = 10;

    LadderTopRow();

    Signal<> homeTapped;
    /// Also for the tab that is selected already.
    Signal<LadderPeriod> periodTapped;

    /// To the right of the others. The picture is fitted to the button at every layout, so that it never reaches out
    /// of it once the device is turned.
    Ptr<ButtonOption> addButton(const std::string& label, int fontSize, const Img_Man::Picture* picture = nullptr);
    /// Lays the row out for the current stage size.
    void riposiziona();
    /// The height of a button.
    static int tab_h();

private:
    void _mettiTab(const std::string& label, LadderPeriod period);
    void _mostraPeriodo(LadderPeriod selected);

    struct Entry {
        Ptr<ButtonOption> button;
        const Img_Man::Picture* picture = nullptr;
    };

    std::vector<Entry> _buttons;
    std::map<LadderPeriod, Ptr<ButtonOption>> _tabs;
};

} // namespace briscola
