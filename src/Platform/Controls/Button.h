#pragma once

#include "Platform/Controls/Control.h"

namespace briscola {

/// A push button, 100 by 28 until it is given a size. Listen to it with `onTap`.
class Button : public Control {
public:
    enum class Emphasis { Plain, Primary };

    explicit Button(std::string label = "", Emphasis emphasis = Emphasis::Plain);

    void setLabel(std::string label) { setText(std::move(label)); }

private:
    std::unique_ptr<QWidget> makeWidget() override;
    void present(QWidget& widget) const override;

    Emphasis _emphasis;
};

} // namespace briscola
