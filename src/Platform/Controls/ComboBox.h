#pragma once

#include "Platform/Controls/Control.h"

namespace briscola {

/// A drop-down list with its first item selected, 130 by 28 until it is given a size. `text` is the selected item.
class ComboBox : public Control {
public:
    explicit ComboBox(std::vector<std::string> items);

    /// The user, not `setSelectedIndex`, has chosen another item.
    Signal<> changed;

    int selectedIndex() const { return _selectedIndex; }
    /// Ignores an index that has no item.
    void setSelectedIndex(int index);

private:
    std::unique_ptr<QWidget> makeWidget() override;
    void present(QWidget& widget) const override;

    std::vector<std::string> _items;
    int _selectedIndex = 0;
    Object _ownPresses;
};

} // namespace briscola
