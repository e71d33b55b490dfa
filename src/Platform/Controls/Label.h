#pragma once

#include "Platform/Controls/Control.h"

namespace briscola {

/// A caption for other controls: plain text, word-wrapped, white, and 100 by 28 until it is given a size.
class Label : public Control {
public:
    explicit Label(std::string text = "");

    using Control::setText;
    void setColor(Color color);

private:
    std::unique_ptr<QWidget> makeWidget() override;
    void present(QWidget& widget) const override;

    Color _color = kWhite;
};

} // namespace briscola
