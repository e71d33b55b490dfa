#pragma once

#include "Mobile/Viewer/GameOption/ButtonOption.h"

namespace briscola {

/// The modal panel with the championship's rules. It starts hidden, and its "Ok" hides it.
class PopupInfoCamp : public Sprite {
public:
    /// The hours at which the two daily windows open; 0 where they are not known.
    PopupInfoCamp(int h1, int h2);

    // Both are new after every layout.
    Ptr<Sprite> sprTxt;
    Ptr<ButtonOption> btnConferma;

    void show() { setVisible(true); }
    void riposiziona();

private:
    int _h1;
    int _h2;
};

} // namespace briscola
