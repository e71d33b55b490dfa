#pragma once

#include "Mobile/Viewer/GameOption/ButtonOption.h"

namespace briscola {

/// The app's modal dialog: a veil over the whole stage and a panel with an HTML message, an optional picture, and up to
/// two buttons. It starts hidden, and its owner puts it on the stage.
class LightBox : public Sprite {
public:
    enum class Size { Normal, Big };

    /// A Yes button without a label of its own reads "Si" and leaves room for No beside it.
    explicit LightBox(bool yes = false, bool no = false, Ptr<DisplayObject> picture = nullptr,
                      std::string yesLabel = "", std::string message = "", Size size = Size::Normal);

    /// Taps on Yes and on No. The buttons are new after every layout; these outlast them.
    Signal<> confirmed;
    Signal<> cancelled;

    /// A button that the dialog no longer shows stays in its field.
    Ptr<ButtonOption> btnConferma;
    Ptr<ButtonOption> btnCancel;

    /// The green panel that dialogs are drawn on.
    static Ptr<Sprite> createPanel(double width, double height);

    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    /// Lays the dialog out for the current stage size.
    void riposiziona();
    /// Shows the dialog with another message; nothing moves.
    void updateMsg(std::string message);
    /// Replaces every setting but the size. It does not show the dialog.
    void updateInfo(bool yes = false, bool no = false, Ptr<DisplayObject> picture = nullptr, std::string yesLabel = "",
                    std::string message = "", std::string noLabel = "");

private:
    void _mettiPannello(const Rect& panel, double buttonsTop);
    void _mettiBottoni(const Rect& panel, int side, double top);
    Ptr<ButtonOption> _mettiBottone(const std::string& label, int fontSize, int side, Point place, Signal<>& tapped);

    bool _yes = false;
    bool _no = false;
    Ptr<DisplayObject> _picture;
    std::string _yesLabel;
    std::string _noLabel;
    std::string _message;
    Size _size;
    Ptr<Quorvali_TextField> _messageField;
};

} // namespace briscola
