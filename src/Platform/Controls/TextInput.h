#pragma once

#include "Platform/Controls/Control.h"

namespace briscola {

/// One line of text to type in, 100 by 28 until it is given a size. Keys do not reach it while something covers it.
class TextInput : public Control {
public:
    explicit TextInput(std::string text = "");

    /// The user, not `setText`, has changed the text.
    Signal<> changed;
    /// The user has pressed Enter.
    Signal<> entered;

    using Control::setText;
    /// Shown while the text is empty.
    void setPlaceholder(std::string placeholder);
    void setEditable(bool editable);
    void setMaxChars(int count);
    /// Only these can be typed: characters and ranges, such as "a-z0-9".
    void setRestrict(std::string characters);

    /// Sends the keyboard here: now, or when the input is first shown.
    void focus();
    bool hasFocus() const;

private:
    class Editor;

    std::unique_ptr<QWidget> makeWidget() override;
    void present(QWidget& widget) const override;
    void becameShown() override;

    std::string _placeholder;
    std::string _restrict;
    int _maxChars = 1000;
    bool _editable = true;
    bool _focusWhenShown = false;
};

} // namespace briscola
