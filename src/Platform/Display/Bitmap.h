/*
 * A display object whose size, look and silhouettes all come from a single image.
 */
#pragma once

#include "Platform/Display/DisplayObject.h"
#include "Platform/Display/Image.h"

namespace briscola {

/// Shows a picture.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(Image image = {});

    const Image& image() const { return _image; }
    void setImage(Image image);

protected:
    // The constructor may already reach this through `setImage`, when a subclass's version could
    // not be called yet.
    Rect contentBounds() const final;
    void paint(QPainter& painter) const override;
    const DisplayObject* coverOf(const Rect& local) const override;
    std::map<Filter, QImage>& silhouettes() const override;

private:
    Image _image;
};

} // namespace briscola
