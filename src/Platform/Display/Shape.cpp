/*
 * Measures, hit-tests and paints a single figure. Hit testing and painting build the same path and
 * pen, so the pointer meets what is drawn, except that a fully transparent fill is not painted but
 * still takes hits.
 */
#include "Platform/Display/Shape.h"

#include "Platform/Qt/Convert.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace briscola {

namespace {

constexpr int kGradientSteps = 8;
constexpr float kGamma = 2.2F;

QColor mixInLinearRgb(const QColor& from, const QColor& to, float share) {
    // Halfway from black to white gives 0.5 to the power of 1/2.2, about 0.73. The cap keeps
    // rounding from going past 1, the most that a colour channel may be here.
    const auto mix = [share](float a, float b) {
        return std::min(1.0F, std::pow(std::lerp(std::pow(a, kGamma), std::pow(b, kGamma), share), 1 / kGamma));
    };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            from.alphaF());
}

QBrush brushOf(const Fill& fill, const Rect& rect) {
    const QColor top = toQtColor(fill.color, fill.alpha);
    if (fill.bottomColor.value_or(fill.color) == fill.color)
        return top;
    // Needs no alpha, because the mix takes it from the top colour alone.
    const QColor bottom = toQtColor(fill.bottomColor.value_or(fill.color));
    // With y 10, height 40 and offset 5 this runs from 15 to 55: the first 5 units keep the top
    // colour, and the bottom edge at 50 gets a share of 0.875.
    QLinearGradient gradient(0, rect.y + fill.gradientOffset, 0, rect.bottom() + fill.gradientOffset);
    // Qt blends in a straight line between stops, so nine of them approximate the curve of the
    // linear mix.
    for (int step = 0; step <= kGradientSteps; ++step) {
        const float share = static_cast<float>(step) / kGradientSteps;
        gradient.setColorAt(share, mixInLinearRgb(top, bottom, share));
    }
    return gradient;
}

QPen penOf(const Stroke& stroke) {
    return {toQtColor(stroke.color, stroke.alpha), stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

QPainterPath pathOf(const Shape& shape) {
    const QRectF rect = toQt(shape.rect);
    QPainterPath path;
    switch (shape.kind) {
    case Shape::Kind::Box:
        path.addRoundedRect(rect, shape.corner / 2, shape.corner / 2);
        break;
    case Shape::Kind::Ellipse:
        path.addEllipse(rect);
        break;
    case Shape::Kind::Line:
        path.moveTo(rect.topLeft());
        path.lineTo(rect.bottomRight());
        break;
    }
    return path;
}

} // namespace

Rect Shape::bounds() const {
    const double outside = style.stroke ? style.stroke->width / 2 : 0;
    // A line may have a negative width or height. From (10, 4) to (2, 9) with a stroke of 2, the
    // bounds run from 1 to 11 across and from 3 to 10 down.
    return fromQt(toQt(rect).normalized().adjusted(-outside, -outside, outside, outside));
}

bool Shape::contains(Point point) const {
    if (!bounds().contains(point))
        return false;
    const QPainterPath path = pathOf(*this);
    return (style.fill && path.contains(toQt(point))) ||
           (style.stroke && QPainterPathStroker(penOf(*style.stroke)).createStroke(path).contains(toQt(point)));
}

bool Shape::hides(const Rect& area) const {
    // A gradient qualifies too, since its alpha is the same throughout.
    return kind == Kind::Box && corner == 0 && style.fill && style.fill->alpha == 1 && rect.encloses(area);
}

void Shape::paint(QPainter& painter) const {
    const QPainterPath path = pathOf(*this);
    if (style.fill && style.fill->alpha > 0)
        painter.fillPath(path, brushOf(*style.fill, rect));
    if (style.stroke)
        painter.strokePath(path, penOf(*style.stroke));
}

} // namespace briscola
