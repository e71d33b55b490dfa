/*
 * Draws SVG text through librsvg onto a cairo surface and copies the result into an `Image`. The C
 * objects are held by `owned`, so an exception at any step still releases them. Cairo's
 * premultiplied pixels are converted to straight alpha on the way out.
 */
#include "art/generator/Svg.h"

#include <librsvg/rsvg.h>

#include <memory>
#include <span>
#include <stdexcept>

namespace briscola::art {
namespace {

template <typename T, typename Release>
auto owned(T* object, Release release) {
    return std::unique_ptr<T, Release>(object, release);
}

void throwIfSet(GError* error) {
    // `runtime_error` copies the message before the temporary owner frees the error at the end of
    // the statement.
    if (error)
        throw std::runtime_error(owned(error, g_error_free)->message);
}

// Divides each channel by alpha, rounding to nearest: a channel of 64 at alpha 128 becomes (64 *
// 255 + 64) / 128 = 128. Alpha 0 returns early, as it would divide by zero.
Pixel fromPremultiplied(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 0)
        return {};
    const auto channel = [&](int shift) { return std::uint8_t((((argb >> shift) & 255) * 255 + alpha / 2) / alpha); };
    return {channel(16), channel(8), channel(0), std::uint8_t(alpha)};
}

Image toImage(cairo_surface_t* surface) {
    // Cairo may hold drawing back, so the flush must come before the pixels are read.
    cairo_surface_flush(surface);
    Image image{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    // At four bytes per pixel the rows have no padding, so the surface can be read as one run of
    // pixels.
    for (const std::uint32_t argb : std::span(pixels, std::size_t(image.width) * image.height))
        image.pixels.push_back(fromPremultiplied(argb));
    return image;
}

} // namespace

Image renderSvg(std::string_view svg, const std::filesystem::path& folder) {
    GError* error = nullptr;
    // The stream reads the caller's bytes without copying them, so `svg` must stay alive until
    // loading is done.
    const auto stream = owned(g_memory_input_stream_new_from_data(svg.data(), svg.size(), nullptr), g_object_unref);
    // This file need not exist: its path only gives relative references a folder to start from.
    const auto base = owned(g_file_new_for_path((folder / "document.svg").c_str()), g_object_unref);
    const auto document =
        owned(rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error),
              g_object_unref);
    throwIfSet(error);

    RsvgRectangle viewport{};
    if (!rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &viewport.width, &viewport.height))
        throw std::runtime_error("the document has no width and height");
    // A fraction of a pixel in the size is cut off. The new surface is fully transparent, so
    // whatever the document leaves unpainted has alpha 0.
    const auto surface =
        owned(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(viewport.width), int(viewport.height)),
              cairo_surface_destroy);
    const auto canvas = owned(cairo_create(surface.get()), cairo_destroy);
    rsvg_handle_render_document(document.get(), canvas.get(), &viewport, &error);
    throwIfSet(error);
    return toImage(surface.get());
}

std::string pngAddress(std::string_view png) {
    // GLib allocates the encoded text, so it is released with `g_free` once it has been copied
    // into the result.
    const auto encoded = owned(g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size()), g_free);
    return std::string("data:image/png;base64,") + encoded.get();
}

} // namespace briscola::art
