/*
 * Paints a turning ring of dots on a translucent disc, driven by a one-shot timer that `step` arms
 * anew each time. While the ring can be seen, a step advances the frame and repaints; while it is
 * covered, a step only arranges a later look. Once it is not shown, the chain of steps ends until
 * `becameShown` starts another.
 */
#include "Platform/Controls/gifloading.h"

#include "Platform/Controls/Look.h"
#include "Platform/Display/Bitmap.h"
#include "Platform/Display/Stage.h"
#include "Platform/Qt/Convert.h"

#include <QPainter>

namespace briscola {

namespace {

constexpr int kDots = 10;
constexpr Millis kStep{90};
constexpr Millis kCoveredCheck{1000};
constexpr double kDiscAlpha = 0.55;

/// Whether `object` holds a background over `area`. A picture as wide as the stage is taken to be an opaque one.
bool hides(const DisplayObject& object, const QRectF& area) {
    // Checked at each level on the way down, so a translucent container rules out everything
    // inside it.
    if (!object.visible() || object.alpha() < 1)
        return false;
    // One child has to cover the area alone; two that cover half each do not count.
    if (const auto* sprite = dynamic_cast<const Sprite*>(&object))
        return std::ranges::any_of(sprite->children(), [&area](const auto& child) { return hides(*child, area); });
    if (!dynamic_cast<const Bitmap*>(&object))
        return false;
    const QRectF bounds = toQt(object.stageBounds());
    // The spare unit admits a picture whose scaled width falls just short of the stage's.
    return bounds.width() + 1 >= stage().fullScreenWidth() && bounds.contains(area);
}

} // namespace

gifloading::gifloading() {
    setMouseEnabled(false);
    contentChanged();
}

void gifloading::paint(QPainter& painter) const {
    constexpr double radius = kSide / 2;
    painter.save();
    painter.translate(radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQtColor(look::kInk, kDiscAlpha));
    painter.drawEllipse(QPointF(), radius, radius);
    // Ten frames make a full turn of 36 degrees each, so frame 13 looks like frame 3.
    painter.rotate(360.0 * (_frame % kDots) / kDots);
    for (int dot = 1; dot <= kDots; ++dot) {
        // Dots grow and brighten around the ring: with a radius of 32, the first is about 2.5 in
        // radius at a tenth of full white, the last 4.8 at full white.
        const double weight = static_cast<double>(dot) / kDots;
        const double dotRadius = radius * (0.07 + 0.08 * weight);
        painter.rotate(360.0 / kDots);
        painter.setBrush(toQtColor(kWhite, weight));
        painter.drawEllipse(QPointF(0, -0.66 * radius), dotRadius, dotRadius);
    }
    painter.restore();
}

void gifloading::becameShown() {
    _timer.startOnce(kStep, [this] { step(); });
}

void gifloading::step() {
    if (!shown())
        return;
    const bool seen = !covered();
    if (seen) {
        ++_frame;
        contentChanged();
    }
    _timer.startOnce(seen ? kStep : kCoveredCheck, [this] { step(); });
}

// Climbs from here to the root and at each level tests only the siblings in front, from the
// topmost down to the branch it came from.
bool gifloading::covered() const {
    const QRectF area = toQt(stageBounds());
    for (const DisplayObject* below = this; below->parent(); below = below->parent()) {
        const auto& siblings = below->parent()->children();
        for (auto above = siblings.rbegin(); above->get() != below; ++above) {
            if (hides(**above, area))
                return true;
        }
    }
    return false;
}

} // namespace briscola
