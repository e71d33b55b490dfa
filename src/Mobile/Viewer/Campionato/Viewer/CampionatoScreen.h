#pragma once

#include "Mobile/Viewer/Campionato/Entity/Campionato.h"
#include "Mobile/Viewer/Campionato/Viewer/PopupInfoCamp.h"

namespace briscola {

/// What the five championship screens share: a red backdrop, and a title bar with a back icon and an info icon, which
/// opens the rules.
class CampionatoScreen : public Sprite {
public:
    /// The record whose hours the rules name; none when no championship is running.
    virtual std::shared_ptr<Campionato> getCampionato() const = 0;

protected:
    struct TitleBar {
        std::string title;
        int fontSize = 0;
        /// What the taps on the two icons are traced as.
        std::string backAction;
        std::string infoAction;
        bool opaque = false;
        /// For a title that is too long to be centred on the stage.
        bool fillsBand = false;
    };

    /// Of the screens with two big buttons below their text.
    static constexpr double kSideMargin = 25;

    CampionatoScreen();

    static int barHeight();
    /// The lowest that a text may reach: on a small stage it is set smaller and leaves the two buttons usable.
    static double textLimit(double margin);
    /// Where the first of the two buttons stands; the second follows, `margin` below it.
    static Rect firstButton(double textBottom, double margin);
    static void traceAction(const std::string& action);

    /// Draws the backdrop, the bar and the rules for the current stage size, and empties `page`.
    void _mettiSfondo(const TitleBar& bar);
    /// The back icon was tapped.
    virtual void _indietro() = 0;

    /// Holds the backdrop, `page`, and above them whatever the screen adds.
    Sprite& backdropLayer() const { return *_primoLev; }
    /// The parts that each layout builds anew.
    Sprite& page() const { return *_page; }
    Sprite& upperLayer() const { return *_secondoLev; }

private:
    void _mettiBarra(const TitleBar& bar);
    void _onBarraTap(const TitleBar& bar, Point at);
    void _visualizzaInfo();

    Ptr<Sprite> _primoLev;
    Ptr<Sprite> _page;
    Ptr<Sprite> _secondoLev;
    Ptr<PopupInfoCamp> _popupInfoCamp;
};

} // namespace briscola
