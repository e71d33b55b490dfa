/*
 * Draws one image at its own size from the origin, and takes the bounds, the cover and the
 * silhouettes from that image too.
 */
#include "Platform/Display/Bitmap.h"

namespace briscola {

Bitmap::Bitmap(Image image) {
    setImage(std::move(image));
}

void Bitmap::setImage(Image image) {
    if (image == _image)
        return;
    _image = std::move(image);
    contentChanged();
}

Rect Bitmap::contentBounds() const {
    return {0, 0, static_cast<double>(_image.width()), static_cast<double>(_image.height())};
}

void Bitmap::paint(QPainter& painter) const {
    if (_image)
        _image.paint(painter);
}

const DisplayObject* Bitmap::coverOf(const Rect& local) const {
    return _image.surelyOpaque() && contentBounds().encloses(local) ? this : nullptr;
}

// Kept with the image, so `contentChanged`, which empties the item's own map, leaves these alone.
std::map<Filter, QImage>& Bitmap::silhouettes() const {
    return _image.silhouettes();
}

} // namespace briscola
