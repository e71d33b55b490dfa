#pragma once

#include "Platform/Controls/ComboBox.h"
#include "Platform/Controls/Label.h"
#include "Platform/Controls/RadioButton.h"
#include "Platform/Controls/TextInput.h"
#include "Platform/Display/Bitmap.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// The controls of the create-game form, one row for each choice. A phone never shows them and sends their defaults.
class CreateGameControls : public Sprite {
public:
    CreateGameControls();

    Signal<> createTapped;
    /// Only for a player with enough points to buy gloves.
    Signal<> gloveShopAsked;

    const std::string& gameName() const { return _name->text(); }
    void setGameName(std::string name) { _name->setText(std::move(name)); }
    int winScore() const { return _mode->selectedIndex() + 1; }
    bool buongioco() const { return _buongioco.yes->selected(); }
    bool parlata() const { return _isPairs() && _parlata.yes->selected(); }
    bool glove() const { return _glove.yes->selected(); }
    /// None for a game that is open to all.
    std::optional<std::string> password() const;

    /// While on, each control is on as far as the player and the other choices allow.
    void setEnabled(bool enabled);
    /// Reads the player's gloves again.
    void refreshGloves();
    void askForPassword();
    void hideMessage() { _message->setVisible(false); }

private:
    struct YesNo {
        Ptr<RadioGroup> group;
        Ptr<RadioButton> yes;
        Ptr<RadioButton> no;

        void setEnabled(bool enabled) const;
    };

    template <class T, class... Arguments>
    Ptr<T> _put(double x, double width, Arguments&&... arguments);
    /// Starts the next row.
    void _mettiRiga(const std::string& caption);
    YesNo _mettiSiNo(const std::string& caption);
    void _mettiPassword();
    void _mettiGuanto();
    bool _isPairs() const { return _type->selectedIndex() == 1; }
    void _applyRules();

    bool _enabled = true;
    double _rowTop = 0;
    Ptr<TextInput> _name;
    Ptr<ComboBox> _type;
    Ptr<ComboBox> _mode;
    YesNo _buongioco;
    YesNo _parlata;
    YesNo _password;
    Ptr<TextInput> _passwordInput;
    Ptr<Label> _passwordWarning;
    YesNo _glove;
    Ptr<Bitmap> _glovePicture;
    Ptr<Label> _gloveCount;
    Ptr<Control> _create;
    Ptr<Label> _message;
};

} // namespace briscola
