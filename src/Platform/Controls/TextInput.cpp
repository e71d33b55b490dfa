/*
 * The placeholder, the limits and the text are held by the control, and `present` copies them into
 * a Qt line edit. Typing takes the other way: the editor writes the new text back with `setText`
 * and then notifies `changed`. A focus request made too early is remembered and carried out by
 * `becameShown`.
 */
#include "Platform/Controls/TextInput.h"

#include "Platform/Controls/Look.h"
#include "Platform/Display/Stage.h"
#include "Platform/Qt/Convert.h"

#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace briscola {

using namespace look;

class TextInput::Editor : public QLineEdit {
public:
    explicit Editor(TextInput& input) : _input(input) {
        setValidator(&allowed);
        // `textEdited` comes only from the user's own edits, not from the line edit's `setText`,
        // so what `present` copies in is not reported as typing. The text is stored before
        // `changed` goes out, so that listeners read the new one.
        connect(this, &QLineEdit::textEdited, [&input](const QString& typed) {
            input.setText(typed.toStdString());
            input.changed.notify();
        });
        connect(this, &QLineEdit::returnPressed, [&input] { input.entered.notify(); });
    }

    // A member, because `setValidator` takes no ownership.
    QRegularExpressionValidator allowed;

private:
    // Only the centre of the input is tested, so something that covers just an edge does not hold
    // keys back.
    bool uncovered() const { return stage().objectAt(_input.stageBounds().center()) == &_input; }

    void keyPressEvent(QKeyEvent* event) override {
        if (uncovered())
            QLineEdit::keyPressEvent(event);
    }

    // Composed text, such as accents, arrives here and not as key presses, so it needs the same
    // check.
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (uncovered())
            QLineEdit::inputMethodEvent(event);
    }

    TextInput& _input;
};

TextInput::TextInput(std::string text) : Control(100, 28, std::move(text)) {}

void TextInput::setPlaceholder(std::string placeholder) {
    _placeholder = std::move(placeholder);
    stateChanged();
}

void TextInput::setEditable(bool editable) {
    _editable = editable;
    stateChanged();
}

void TextInput::setMaxChars(int count) {
    _maxChars = count;
    stateChanged();
}

void TextInput::setRestrict(std::string characters) {
    _restrict = std::move(characters);
    stateChanged();
}

void TextInput::focus() {
    // When called again from `becameShown`, this clears the request.
    _focusWhenShown = !shown();
    if (!shown())
        return;
    // The proxy takes the focus within the scene, then the line edit takes it within the proxy.
    widget()->graphicsProxyWidget()->setFocus();
    widget()->setFocus();
}

// A request that still waits for the input to be shown counts as focus.
bool TextInput::hasFocus() const {
    return _focusWhenShown || (widget() && widget()->graphicsProxyWidget()->hasFocus());
}

void TextInput::becameShown() {
    Control::becameShown();
    if (_focusWhenShown)
        focus();
}

std::unique_ptr<QWidget> TextInput::makeWidget() {
    return std::make_unique<Editor>(*this);
}

void TextInput::present(QWidget& widget) const {
    auto& editor = static_cast<Editor&>(widget);
    // The characters become a regular expression class: "a-z0-9" gives `[a-z0-9]*`, which the
    // whole text has to match.
    editor.allowed.setRegularExpression(QRegularExpression(_restrict.empty() ? "" : "[" + toQt(_restrict) + "]*"));
    editor.setReadOnly(!_editable);
    editor.setPlaceholderText(toQt(_placeholder));
    // Setting either of these again would move the caret.
    if (editor.maxLength() != _maxChars)
        editor.setMaxLength(_maxChars);
    if (editor.text() != toQt(text()))
        editor.setText(toQt(text()));
    // The first `arg` fills %1 to %4 in one go; the second then fills the lowest one left, %5.
    setStyle(editor, QString("QLineEdit { color: %1; background: %2; border: 2px solid %3; border-radius: %5px;"
                             "  padding: 0 %5px; selection-background-color: %4 }"
                             "QLineEdit:focus { border-color: %4 }")
                         .arg(css(kInk), css(_editable ? kWhite : kPaperShade), css(kDarkGreen), css(kGreen))
                         .arg(cornerRadius(contentBounds().height)));
}

} // namespace briscola
