#include "Media/Img_Man.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Runtime.h"
#include "common/Text.h"

#include <algorithm>
#include <map>

namespace briscola::Img_Man {

namespace {

struct SharedBitmaps {
    std::map<std::string_view, Ptr<Bitmap>, std::less<>> byGetter;
    Ptr<Bitmap> tableBackground;
};

Image scaledBy(const Image& image, double ratio) {
    // Or a side fitted to a limit of 100 could come out as 99.99... and lose a pixel.
    constexpr double slack = 1e-6;
    return image.scaled(toInt(image.width() * ratio + slack), toInt(image.height() * ratio + slack));
}

double ratioFor(const Image& image, double limit) {
    return getRatioResizeImg(limit, image.width(), image.height());
}

} // namespace

Ptr<Bitmap> Picture::operator()(bool singleton) const {
    Ptr<Bitmap>& shared = perRun<SharedBitmaps>().byGetter[name];
    if (shared && !singleton)
        return make<Bitmap>(Image::builtIn(file));
    if (!shared)
        shared = make<Bitmap>(Image::builtIn(file));
    return shared;
}

Ptr<Bitmap> get_table_bg(bool /*singleton*/) {
    const Image felt = Image::builtIn("pool_table.png").tiled(toInt(mobSettings().stageW), toInt(mobSettings().stageH));
    Ptr<Bitmap>& shared = perRun<SharedBitmaps>().tableBackground;
    if (!shared || shared->image() != felt) {
        discard(shared);
        shared = make<Bitmap>(felt);
    }
    return shared;
}

double getRatioResizeImg(double limit, double width, double height) {
    const double larger = std::max(width, height);
    return larger > limit ? limit / larger : 1;
}

Ptr<Bitmap> resize(const Ptr<Bitmap>& picture, double ratio) {
    return ratio == 1 ? picture : make<Bitmap>(scaledBy(picture->image(), ratio));
}

Ptr<Bitmap> fit(const Ptr<Bitmap>& picture, double limit) {
    return resize(picture, ratioFor(picture->image(), limit));
}

Image fit(const Image& image, double limit) {
    return scaledBy(image, ratioFor(image, limit));
}

} // namespace briscola::Img_Man
