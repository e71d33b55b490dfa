/*
 * Downloads a picture, decodes it and scales it to fit a box. Both setSize and a finished load end
 * in fitContent, which starts from the picture at its own size, so rounding does not build up over
 * several resizes.
 */
#include "Platform/Display/ImageLoader.h"

#include "Platform/Http.h"
#include "common/Text.h"

#include <algorithm>
#include <cmath>

namespace briscola {

namespace {

constexpr std::size_t kMaxPictureBytes = std::size_t{2} * 1024 * 1024;

} // namespace

ImageLoader::ImageLoader(double width, double height) {
    setSize(width, height);
}

void ImageLoader::setSize(double width, double height) {
    _box = {0, 0, std::max(width, 0.0), std::max(height, 0.0)};
    clearDrawing();
    // The fill is invisible but present, and Shape::contains asks only for its presence, so the
    // whole box can be hit.
    drawBox(_box, {.fill = Fill{.alpha = 0}});
    fitContent();
}

void ImageLoader::load(const std::string& url) {
    if (!isWebAddress(url))
        return;
    _source = url;
    _download.endCallbacks();
    fetch({.url = url, .maxBytes = kMaxPictureBytes}, _download, [this](const HttpResponse& response) {
        Image picture = response.ok() ? Image::decode(response.body) : Image();
        if (!picture) {
            failed.notify(response.ok() ? "not a usable picture" : response.failureText());
            return;
        }
        // Set only after decoding has succeeded, and fitted before listeners hear of it.
        _picture = std::move(picture);
        fitContent();
        completed.notify();
    });
}

void ImageLoader::fitContent() {
    if (!_picture)
        return;
    // The tighter side decides: 400 by 400 in a box of 200 by 100 gives 0.25, so 100 by 100 at x
    // 50.
    const double ratio = std::min(_box.width / _picture.width(), _box.height / _picture.height());
    const Image fitted =
        _picture.scaled(toInt(std::round(_picture.width() * ratio)), toInt(std::round(_picture.height() * ratio)));
    _content->setImage(fitted);
    _content->moveTo((_box.width - fitted.width()) / 2, (_box.height - fitted.height()) / 2);
}

} // namespace briscola
