#pragma once

#include "Platform/Display/Filter.h"

#include <map>
#include <memory>
#include <string_view>

class QPainter;

namespace briscola {

/// A picture at a size: a cheap value that shares its pixels with every copy, scaled or not. Pixels are worked out
/// when they are first drawn, at the screen's own density, and kept, so a picture is scaled once for each size.
class Image {
public:
    /// What stays in memory beside the sizes in use.
    enum class Keep { Original, Nothing };

    /// No picture: 0 by 0.
    Image() = default;

    /// A compiled-in picture, named as for `artFile`; no picture for an unknown name.
    static Image builtIn(std::string_view name, Keep keep = Keep::Original);
    /// A PNG, JPEG or GIF file from outside; no picture when it is anything else, damaged or too large.
    static Image decode(std::string_view file);

    explicit operator bool() const { return _source != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }

    /// No side gets smaller than one pixel.
    Image scaled(int width, int height) const;
    /// This picture, which must be opaque, repeated at its original size over the given area.
    Image tiled(int width, int height) const;

    /// A tiled picture is; of any other it is not known.
    bool surelyOpaque() const { return _tiled && _source; }

    bool sharesPixelsWith(const Image& other) const { return _source == other._source; }
    bool operator==(const Image&) const = default;

    /// How often any picture was decoded or scaled; for checking that nothing is done twice.
    static int pixelJobs();

private:
    friend class Bitmap;
    class Source;

    explicit Image(std::shared_ptr<Source> source);
    void paint(QPainter& painter) const;
    /// Where the silhouettes of this picture at this size are kept.
    std::map<Filter, QImage>& silhouettes() const;

    std::shared_ptr<Source> _source;
    int _width = 0;
    int _height = 0;
    bool _tiled = false;
};

} // namespace briscola
