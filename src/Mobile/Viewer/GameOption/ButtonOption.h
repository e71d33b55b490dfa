#pragma once

#include "Mobile/MobUtils/Quorvali_TextField.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// The app's big rounded button, with an optional label and picture. Its two looks mark it as available or not, or as
/// the chosen one of a group; taps reach its listeners in both.
class ButtonOption : public Sprite {
public:
    /// A button built without a label never shows one.
    ButtonOption(double width, double height, std::string label, int fontSize, int inset = 10);

    /// Shown at its own size, in place of an earlier one; the label moves to the bottom.
    void setImg(Ptr<DisplayObject> picture);
    void unsetImg();
    /// The label stays where it is until the next `resize`.
    void setLabel(std::string label);

    bool enabled() const { return alpha() == 1; }
    void setEnabled(bool enabled);

    int getwidth() const { return _width; }
    int getheight() const { return _height; }
    /// A picture that would run into the label goes beside it, or is hidden where there is no room.
    void resize(double width, double height);

    Rect localBounds() const override { return _baseBox->bounds(); }

private:
    void _mettiBox();
    void _mettiLabel();
    void _posizionaImg();
    bool _placePictureBeside();
    void _posizionaLabel(bool atBottom);

    int _width;
    int _height;
    std::string _label;
    int _fontSize;
    int _inset;
    Ptr<Sprite> _baseBox;
    Ptr<Sprite> _onBox;
    Ptr<Quorvali_TextField> _labelField;
    Ptr<DisplayObject> _picture;
};

} // namespace briscola
