/*
 * Encodes images in memory as PNG through libpng and as GIF through giflib. Both encoders first
 * try to reduce the image to a palette with one byte per pixel. PNG falls back to full RGBA when
 * that fails, whereas GIF has no such fallback and throws.
 */
#include "art/generator/Image.h"

#include <gif_lib.h>
#include <png.h>

#include <bit>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace briscola::art {
namespace {

constexpr std::size_t kPaletteSize = 256;

struct IndexedImage {
    std::vector<GifColorType> palette; ///< Red, green and blue bytes, which is also how libpng takes them.
    std::vector<std::uint8_t> indices;
};

// Numbers the colours in the order in which they first appear, and gives up at the first pixel
// that is not opaque or brings a 257th colour.
std::optional<IndexedImage> indexed(const Image& image) {
    IndexedImage result;
    std::unordered_map<std::uint32_t, std::uint8_t> known;
    for (const Pixel pixel : image.pixels) {
        // The size is read before the insertion, so a new colour gets the next free index. The
        // 257th would wrap to 0 in a byte, but the next check returns before it is used.
        const auto [entry, isNew] = known.try_emplace(std::bit_cast<std::uint32_t>(pixel), known.size());
        if (pixel.alpha != 255 || known.size() > kPaletteSize)
            return std::nullopt;
        if (isNew)
            result.palette.push_back({pixel.red, pixel.green, pixel.blue});
        result.indices.push_back(entry->second);
    }
    return result;
}

// giflib calls this for each piece of output. `UserData` is the string given to `EGifOpen`, and a
// returned count other than `count` would mean a failed write.
int appendToString(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)->append(bytes, bytes + count);
    return count;
}

} // namespace

std::string encodePng(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    const void* pixels = image.pixels.data();
    const void* palette = nullptr;

    const auto compact = indexed(image);
    if (compact) {
        png.format = PNG_FORMAT_RGB_COLORMAP;
        png.colormap_entries = compact->palette.size();
        pixels = compact->indices.data();
        palette = compact->palette.data();
    }

    // This is an upper bound worked out from the size and format set above, so it must come after
    // them. The write then stores the true length in `size`, and the string is cut to it.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string file(size, '\0');
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, pixels, 0, palette))
        throw std::runtime_error(png.message);
    file.resize(size);
    return file;
}

std::string encodeGif(const Image& image) {
    auto compact = indexed(image);
    if (!compact)
        throw std::runtime_error("a GIF must be opaque and have at most 256 colours");
    // The colour table is declared with 8 bits per pixel and so needs all 256 entries; the added
    // ones are black and unused. Resizing may move the data, so the pointer is taken afterwards.
    compact->palette.resize(kPaletteSize);
    const ColorMapObject palette{.ColorCount = kPaletteSize, .BitsPerPixel = 8, .Colors = compact->palette.data()};

    std::string file;
    GifFileType* gif = EGifOpen(&file, appendToString, nullptr);
    const bool written = gif && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, &palette) &&
                         EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) &&
                         EGifPutLine(gif, compact->indices.data(), image.width * image.height);
    // The close comes first in the condition so that the encoder is released even when an earlier
    // step failed.
    if (!EGifCloseFile(gif, nullptr) || !written)
        throw std::runtime_error("cannot encode the GIF");
    return file;
}

} // namespace briscola::art
