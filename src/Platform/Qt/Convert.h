/*
 * Converts text, geometry and colors between the app's types and Qt's.
 */
#pragma once

#include "Platform/Display/Geometry.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <string_view>

namespace briscola {

// Reads the view as UTF-8 by its length, so it needs no terminating null.
inline QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), std::ssize(text));
}

inline QPointF toQt(Point point) {
    return {point.x, point.y};
}

inline QRectF toQt(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

inline QColor toQtColor(Color color, double alpha = 1) {
    // fromRgb ignores any alpha bits in the color, so opacity comes from `alpha` alone, with 1.5
    // clamped to 1.
    QColor result = QColor::fromRgb(color);
    result.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

inline Point fromQt(QPointF point) {
    return {point.x(), point.y()};
}

inline Rect fromQt(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace briscola
