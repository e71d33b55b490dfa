/*
 * Keeps the selection in one pointer in the shared group, from which every button derives whether
 * it is checked. A tap calls `select`, which moves the pointer, refreshes the buttons that lost
 * and gained the selection, and then notifies the group.
 */
#include "Platform/Controls/RadioButton.h"

#include "Platform/Controls/Look.h"

#include <QRadioButton>

namespace briscola {

using namespace look;

namespace {

/// Shows the selection and leaves changing it to the group.
class Indicator : public QRadioButton {
public:
    Indicator() {
        // The toolkit's own exclusion goes by parent widget and knows nothing of the group.
        setAutoExclusive(false);
        setFocusPolicy(Qt::NoFocus);
    }

private:
    // A click would toggle the widget here; its check mark is set by `present` alone.
    void nextCheckState() override {}
};

} // namespace

RadioButton::RadioButton(Ptr<RadioGroup> group, std::string label)
    : Control(100, 28, std::move(label)), _group(std::move(group)) {
    setHandCursor(true);
    onTap(_ownTaps, [this] { select(); });
}

RadioButton::~RadioButton() {
    // Leaves no dangling pointer in the group, which may outlive this button. `changed` is not
    // notified.
    if (selected())
        _group->_selection = nullptr;
}

void RadioButton::select() {
    if (selected())
        return;
    // The pointer moves first, because the previous button asks the group whether it is still
    // selected.
    if (RadioButton* previous = std::exchange(_group->_selection, this))
        previous->stateChanged();
    stateChanged();
    _group->changed.notify();
}

std::unique_ptr<QWidget> RadioButton::makeWidget() {
    return std::make_unique<Indicator>();
}

void RadioButton::present(QWidget& widget) const {
    auto& button = static_cast<QRadioButton&>(widget);
    button.setText(buttonText(text()));
    button.setChecked(selected());
    // At font size 15 the radius is 7, the indicator 14 wide, and the corner 9 to take in the
    // border of 2.
    const int radius = fontSize() / 2;
    setStyle(button, QString("QRadioButton { color: %1 }"
                             "QRadioButton::indicator { width: %5px; height: %5px; border: 2px solid %2;"
                             "  border-radius: %6px; background: %4 }"
                             "QRadioButton::indicator:checked { background: %3 }")
                         .arg(css(kWhite), css(kPaper), css(kGold), css(kDarkGreen))
                         .arg(2 * radius)
                         .arg(radius + 2));
}

} // namespace briscola
