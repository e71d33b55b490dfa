/*
 * Makes glows and shadows from the alpha channel of a picture: it is averaged along rows, then
 * columns, and coloured. `spread` serves both as the blur's radius and as the margin the picture
 * must bring, so the blurred edge has room.
 */
#include "Platform/Display/Filter.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace briscola {

namespace {

/// Averages each row over `radius` pixels to either side. The result is transposed, so a second call does the columns.
std::vector<int> blurRows(const std::vector<int>& source, int width, int height, int radius) {
    std::vector<int> result(source.size());
    for (int y = 0; y < height; ++y) {
        const int* row = source.data() + std::ptrdiff_t{y} * width;
        int sum = 0;
        // Keeps a running sum, started early so that the window is filled when x reaches 0. Pixels
        // beyond the row count as 0. With a radius of 1, the row 3 0 0 becomes 1 1 0.
        for (int x = -radius; x < width; ++x) {
            sum += (x + radius < width ? row[x + radius] : 0) - (x > radius ? row[x - radius - 1] : 0);
            if (x >= 0)
                result[std::ptrdiff_t{x} * height + y] = sum / (2 * radius + 1);
        }
    }
    return result;
}

} // namespace

int Filter::spread() const {
    // Rounded up: a blur of 4 gives 2, one of 5 gives 3.
    return static_cast<int>(std::ceil(blur / 2));
}

Point Filter::offset() const {
    const double radians = angle * std::numbers::pi / 180;
    // A distance of 4 at 45 degrees gives 2.83 each way, rounded to 3.
    return {std::round(distance * std::cos(radians)), std::round(distance * std::sin(radians))};
}

QImage Filter::silhouetteOf(const QImage& object) const {
    const int width = object.width();
    const int height = object.height();
    // Read as one run of 32-bit pixels, so the picture must have such a format.
    const auto* source = reinterpret_cast<const QRgb*>(object.constBits());
    std::vector<int> coverage(std::size_t(width) * height);
    std::transform(source, source + coverage.size(), coverage.begin(), [](QRgb pixel) { return qAlpha(pixel); });
    // The first pass returns the picture transposed, hence the swapped sizes in the second, which
    // turns it back.
    coverage = blurRows(blurRows(coverage, width, height, spread()), height, width, spread());

    QImage silhouette(width, height, QImage::Format_ARGB32_Premultiplied);
    std::ranges::transform(coverage, reinterpret_cast<QRgb*>(silhouette.bits()), [this](int value) {
        // Strength is capped before alpha applies: 100 at strength 3 and alpha 0.5 gives 255, then
        // 127.
        return qPremultiply(color | static_cast<QRgb>(std::min(value * strength, 255.0) * alpha) << 24);
    });
    return silhouette;
}

} // namespace briscola
