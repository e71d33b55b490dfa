#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace briscola::art {

/// A colour with straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; ///< Row by row, from the top.
};

/// A lossless PNG file. An opaque image of at most 256 colours gets a palette, which decodes several times faster.
std::string encodePng(const Image& image);

/// A GIF file. Throws unless the image is opaque and has at most 256 colours.
std::string encodeGif(const Image& image);

} // namespace briscola::art
