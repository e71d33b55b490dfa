#pragma once

#include "Mobile/Viewer/LightBox.h"
#include "Platform/Clock.h"

namespace briscola {

/// The box that is up while seats are empty. It starts hidden.
class FormWaitUsers : public Sprite {
public:
    FormWaitUsers();

    /// A tap on the button hides the box, then calls `onQuit`.
    void show(Callback onQuit);
    void hide();

private:
    void _mostraMessaggio();

    Ptr<LightBox> _dialog;
    Timer _dots;
};

} // namespace briscola
