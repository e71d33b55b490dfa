#pragma once

#include "Platform/Controls/Button.h"
#include "Platform/Controls/TextInput.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// Asks for the name of a new account. Like a screen of the operating system, it lies over the whole app, follows
/// rotations by itself and takes the Back key, which cancels it. The owner puts it on the stage.
class SignInPanel : public Sprite {
public:
    static constexpr std::string_view kConfirmLabel = "Crea account";
    static constexpr std::string_view kCancelLabel = "Annulla";

    SignInPanel();

    /// With the name, trimmed and never empty. The panel then waits, and can only be cancelled, until `refuse`.
    Signal<const std::string&> confirmed;
    Signal<> cancelled;

    /// Says what is wrong with the name and lets the user change it.
    void refuse(std::string_view reason);

private:
    void layOut();
    void drawCard(double unit);
    void confirm();
    void setWaiting(bool waiting);

    Ptr<Sprite> _card = add<Sprite>();
    Ptr<TextField> _title = addText();
    Ptr<TextField> _explanation = addText();
    Ptr<TextField> _problem = addText();
    Ptr<TextField> _guestHint = addText();
    Ptr<TextInput> _name = _card->add<TextInput>();
    Ptr<Button> _cancel = _card->add<Button>(std::string(kCancelLabel));
    Ptr<Button> _confirm = _card->add<Button>(std::string(kConfirmLabel), Button::Emphasis::Primary);

    Ptr<TextField> addText() { return _card->add<TextField>(0, 0); }
};

} // namespace briscola
