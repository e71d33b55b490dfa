#pragma once

#include "Platform/Display/Bitmap.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// A box that shows a picture from the web, fitted into it and centred. The whole box takes taps.
class ImageLoader : public Sprite {
public:
    ImageLoader(double width, double height);

    Signal<> completed;
    /// With the reason. The loader keeps what it showed.
    Signal<const std::string&> failed;

    void setSize(double width, double height);
    /// Replaces a load under way. An address that is not http or https is not loaded and raises nothing.
    void load(const std::string& url);

    /// The address last asked for.
    const std::string& source() const { return _source; }
    /// The picture as shown; filters go on this.
    Bitmap& content() const { return *_content; }

private:
    void fitContent();

    Rect _box;
    std::string _source;
    Image _picture;
    Ptr<Bitmap> _content = add<Bitmap>();
    Object _download;
};

} // namespace briscola
