#include "Platform/Display/Image.h"

#include "Platform/Assets.h"
#include "Platform/Runtime.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <future>
#include <list>

namespace briscola {

namespace {

constexpr int kMaxOutsideSide = 2048;
/// Enough for a picture that is on screen at a few sizes, in both orientations.
constexpr std::size_t kSizesKept = 6;

/// Of a picture with a longer side, only the part on screen is prepared: the backdrop is sized for the largest phone.
constexpr int kMaxWholeSide = 2048;

/// A picture of more pixels is decoded on another thread from the moment that it is named, so that at launch the start
/// screen's backdrop and banner get ready while the window opens.
constexpr int kMaxPixelsDecodedLate = 512 * 512;

int jobs = 0;

/// The entry for `key`, moved to the front; the one used longest ago makes room for a new one.
template <class Key, class T>
T& recentEntry(std::list<std::pair<Key, T>>& entries, const Key& key) {
    const auto found = std::ranges::find(entries, key, &std::pair<Key, T>::first);
    if (found != entries.end())
        entries.splice(entries.begin(), entries, found);
    else
        entries.emplace_front(key, T{});
    if (entries.size() > kSizesKept)
        entries.pop_back();
    return entries.front().second;
}

QImage readyToDraw(QImage image) {
    const auto format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return std::move(image).convertToFormat(format);
}

void drawTiled(QPainter& painter, const QImage& tile, QSize area) {
    for (int y = 0; y < area.height() && !tile.isNull(); y += tile.height()) {
        for (int x = 0; x < area.width(); x += tile.width())
            painter.drawImage(QPoint(x, y), tile, tile.rect() & QRect(0, 0, area.width() - x, area.height() - y));
    }
}

/// In the painter's current coordinates.
QRect screenArea(const QPainter& painter) {
    const QPaintDevice& device = *painter.device();
    const QRectF screen({}, QSizeF(device.width(), device.height()) * device.devicePixelRatio());
    return painter.deviceTransform().inverted().mapRect(screen).toAlignedRect();
}

/// A PNG file's size, from its header alone.
QSize pngSize(QByteArray file) {
    QBuffer buffer(&file);
    return QImageReader(&buffer, "png").size();
}

} // namespace

class Image::Source {
public:
    Source(QByteArray png, Keep keep) : size(pngSize(png)), _png(std::move(png)), _keep(keep) {
        if (keep == Keep::Original && size.width() * size.height() > kMaxPixelsDecodedLate &&
            runtime().options().decodesAhead)
            _decoding = std::async([png = _png] { return QImage::fromData(png, "png"); });
    }
    explicit Source(QImage original) : size(original.size()), _original(std::move(original)) {}

    /// `part` of the picture as scaled to `whole`.
    const QImage& pixels(QSize whole, const QRect& part) {
        QImage& pixels = recentEntry(_prepared, {whole, part});
        if (pixels.isNull()) {
            ++jobs;
            if (_decoding.valid())
                _original = _decoding.get();
            const QImage original = _original.isNull() ? QImage::fromData(_png, "png") : _original;
            if (_keep == Keep::Original)
                _original = original;
            const auto toOriginal =
                QTransform::fromScale(1.0 * size.width() / whole.width(), 1.0 * size.height() / whole.height());
            pixels = readyToDraw(original.copy(toOriginal.mapRect(part) & original.rect()))
                         .scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return pixels;
    }

    const QSize size;
    std::list<std::pair<QSize, std::map<Filter, QImage>>> silhouettes;

private:
    QByteArray _png;
    Keep _keep = Keep::Original;
    QImage _original;
    std::future<QImage> _decoding;
    std::list<std::pair<std::pair<QSize, QRect>, QImage>> _prepared;
};

Image::Image(std::shared_ptr<Source> source)
    : _source(std::move(source)), _width(_source->size.width()), _height(_source->size.height()) {}

Image Image::builtIn(std::string_view name, Keep keep) {
    struct Library : std::map<std::string, Image, std::less<>> {};
    auto& library = perRun<Library>();
    if (const auto found = library.find(name); found != library.end())
        return found->second;

    const std::string_view file = artFile(name);
    if (file.empty())
        return {};
    const Image image(std::make_shared<Source>(QByteArray::fromRawData(file.data(), std::ssize(file)), keep));
    return library.emplace(name, image).first->second;
}

Image Image::decode(std::string_view file) {
    const char* format = file.starts_with("\x89PNG") ? "png" : file.starts_with("GIF8") ? "gif" : "jpeg";
    QByteArray bytes = QByteArray::fromRawData(file.data(), std::ssize(file));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (size.isEmpty() || std::max(size.width(), size.height()) > kMaxOutsideSide)
        return {};

    QImage original = reader.read();
    return original.isNull() ? Image() : Image(std::make_shared<Source>(std::move(original)));
}

Image Image::scaled(int width, int height) const {
    Image result = *this;
    if (_source) {
        result._width = std::max(width, 1);
        result._height = std::max(height, 1);
    }
    return result;
}

Image Image::tiled(int width, int height) const {
    Image result = scaled(width, height);
    result._tiled = true;
    return result;
}

int Image::pixelJobs() {
    return jobs;
}

std::map<Filter, QImage>& Image::silhouettes() const {
    return recentEntry(_source->silhouettes, {_width, _height});
}

void Image::paint(QPainter& painter) const {
    const QTransform toDevice = painter.deviceTransform();
    const double densityX = std::hypot(toDevice.m11(), toDevice.m12());
    const double densityY = std::hypot(toDevice.m21(), toDevice.m22());
    const auto inDevicePixels = [&](QSize size) {
        return QSize(qRound(size.width() * densityX), qRound(size.height() * densityY)).expandedTo({1, 1});
    };
    const QSize area = inDevicePixels({_width, _height});

    // One unit becomes one pixel of the device, on its grid, so that drawing is a plain copy.
    painter.save();
    painter.translate(toDevice.inverted().map(QPointF(qRound(toDevice.dx()), qRound(toDevice.dy()))));
    painter.scale(1 / densityX, 1 / densityY);
    if (_tiled) {
        const QSize tile = inDevicePixels(_source->size);
        drawTiled(painter, _source->pixels(tile, {{}, tile}), area);
    } else {
        QRect part({}, area);
        if (std::max(_width, _height) > kMaxWholeSide)
            part &= screenArea(painter);
        if (!part.isEmpty())
            painter.drawImage(part.topLeft(), _source->pixels(area, part));
    }
    painter.restore();
}

} // namespace briscola
