#pragma once

#include "Platform/Controls/Control.h"

namespace briscola {

class RadioButton;

/// Radio buttons of which at most one is selected. Made by `make`; its buttons keep it alive.
class RadioGroup : public Object {
public:
    /// The selection has changed, by a tap or by `select`.
    Signal<> changed;

    /// None at first.
    RadioButton* selection() const { return _selection; }

private:
    friend class RadioButton;

    RadioButton* _selection = nullptr;
};

/// One choice of a group, with a white label; 100 by 28 until it is given a size.
class RadioButton : public Control {
public:
    RadioButton(Ptr<RadioGroup> group, std::string label);
    ~RadioButton() override;

    void setLabel(std::string label) { setText(std::move(label)); }
    bool selected() const { return _group->selection() == this; }
    /// Works on a button that is off, too.
    void select();

private:
    std::unique_ptr<QWidget> makeWidget() override;
    void present(QWidget& widget) const override;

    Ptr<RadioGroup> _group;
    Object _ownTaps;
};

} // namespace briscola
