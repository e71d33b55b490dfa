/*
 * Draws a rounded button from two stacked boxes and lays a label and a picture over them. The
 * upper box and the button's alpha together show its state, and enabled() reads that state back
 * from the alpha alone. Boxes and label depend on the size, so resize builds them anew, while the
 * picture keeps its own size and is only moved or hidden. The label is placed last, since its
 * height on the button depends on whether the picture fits above it.
 */
#include "Mobile/Viewer/GameOption/ButtonOption.h"

#include "Utils/Palette.h"
#include "Utils/PubSettings.h"
#include "common/Text.h"

namespace briscola {

namespace {

constexpr Color kFrameColor = 0xE4E5E0;
constexpr Color kOutlineColor = 0x423189;
constexpr int kBaseInset = 3;
constexpr double kOffAlpha = 0.3;
constexpr double kLabelBottomMargin = 10;

} // namespace

ButtonOption::ButtonOption(double width, double height, std::string label, int fontSize, int inset)
    : _width(toInt(width)), _height(toInt(height)), _label(std::move(label)), _fontSize(fontSize), _inset(inset) {
    setHandCursor(true);
    _mettiBox();
    if (!_label.empty()) {
        _mettiLabel();
        _posizionaLabel(false);
    }
}

void ButtonOption::setImg(Ptr<DisplayObject> picture) {
    unsetImg();
    _picture = std::move(picture);
    _posizionaImg();
    // Building the label anew adds it after the picture, so the picture cannot cover it.
    if (_labelField) {
        _mettiLabel();
        _posizionaLabel(true);
    }
}

void ButtonOption::unsetImg() {
    // A shared picture may have moved on to another button.
    if (_picture)
        removeChild(*_picture);
    _picture.reset();
}

void ButtonOption::setLabel(std::string label) {
    _label = std::move(label);
    if (_labelField)
        _labelField->setText(_label);
}

void ButtonOption::setEnabled(bool enabled) {
    _onBox->setVisible(enabled);
    setAlpha(enabled ? 1 : kOffAlpha);
}

void ButtonOption::resize(double width, double height) {
    _width = toInt(width);
    _height = toInt(height);
    _mettiBox();
    if (_labelField)
        _mettiLabel();
    bool pictureAbove = false;
    if (_picture) {
        _posizionaImg();
        // Reads the place that _posizionaImg has just given the picture. With a height of 100,
        // text 30 high and an inset of 10, the picture has to end at 60 or higher up.
        pictureAbove = !_labelField || _picture->bounds().bottom() <= _height - _labelField->textHeight() - _inset;
        _picture->setVisible(pictureAbove || _placePictureBeside());
    }
    if (_labelField)
        _posizionaLabel(pictureAbove);
}

bool ButtonOption::_placePictureBeside() {
    // A low, wide button has room for its picture on the left of the label.
    const double left = (_width - _labelField->textWidth()) / 2 - kLabelBottomMargin - _picture->width();
    if (left < _inset + kLabelBottomMargin || _picture->height() > _height - 2 * _inset)
        return false;
    _picture->setX(left);
    return true;
}

void ButtonOption::_mettiBox() {
    const auto box = [this](int inset) {
        return PubSettings::createBoxCustom(_width, _height, inset, kFrameColor, kOutlineColor, palette::kGreenTop,
                                            palette::kGreenBottom);
    };
    discard(_baseBox);
    discard(_onBox);
    // Indexes 0 and 1 keep new boxes under a label and picture that are already there.
    addChildAt(_baseBox = box(kBaseInset), 0);
    addChildAt(_onBox = box(_inset), 1);
}

void ButtonOption::_mettiLabel() {
    discard(_labelField);
    // Kept off the light frame, on which white text cannot be read.
    _labelField = add<Quorvali_TextField>(_width - 2 * _inset, _height - _inset, _fontSize);
    _labelField->setText(_label);
    // The field hangs below the button, where a tap must not count.
    _labelField->setMouseEnabled(false);
}

void ButtonOption::_posizionaImg() {
    addChild(_picture)->moveTo((_width - _picture->width()) / 2, (_height - _picture->height()) / 2);
}

void ButtonOption::_posizionaLabel(bool atBottom) {
    const double room = _height - _labelField->textHeight();
    _labelField->moveTo(_inset, atBottom ? room - kLabelBottomMargin : room / 2);
}

} // namespace briscola
