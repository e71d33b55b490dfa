#include "Platform/Controls/ScrollPane.h"

#include "Platform/Display/Stage.h"

#include <algorithm>
#include <cmath>

// The toolkit's own kinetic scroller is not used: its glide runs on the wall clock, and all time here is the Clock's.

namespace briscola {

namespace {

/// A finger wobbles this far in a tap.
constexpr double kTapSlack = 10;
/// The part of the pane's height that one notch of the wheel scrolls.
constexpr double kWheelStep = 0.2;

/// A finger that rests this long before it lifts flings nothing.
constexpr Millis kRestTime{100};
/// The weight of the latest move in the measured speed.
constexpr double kSpeedSmoothing = 0.6;
// In pixels a millisecond.
constexpr double kSlowestGlide = 0.05;
constexpr double kFastestGlide = 4;
/// The milliseconds in which a glide slows to 1/e of its speed.
constexpr double kGlideDecay = 250;

} // namespace

ScrollPane::ScrollPane(double width, double height) {
    setSize(width, height);
    clipToDrawing();
    on(Pointer::Press, _input, [this](const PointerEvent& event) { onPress(event.local.y); });
    on(Pointer::Drag, _input, [this](const PointerEvent& event) { onDrag(event.local.y); });
    on(Pointer::DragEnd, _input, [this] { onDragEnd(); });
    on(Pointer::Wheel, _input, [this](const PointerEvent& event) {
        scrollTo(_position + event.notches * kWheelStep * contentBounds().height);
    });
}

void ScrollPane::setSize(double width, double height) {
    clearDrawing();
    drawBox({0, 0, std::max(width, 0.0), std::max(height, 0.0)}, {.fill = Fill{.alpha = 0}});
}

void ScrollPane::scrollTo(double position) {
    _glide.stop();
    setPosition(position);
}

void ScrollPane::setMaxScrollPosition(double position) {
    _maxPosition = std::max(position, 0.0);
}

void ScrollPane::onPress(double y) {
    if (_glide.running())
        stage().pointer().cancelTap();
    _glide.stop();
    _dragging = false;
    _pointerY = y;
    _movedAt = elapsed();
    _unmeasured = 0;
    _speed = 0;
}

void ScrollPane::onDrag(double y) {
    if (!_dragging && std::abs(y - _pointerY) <= kTapSlack)
        return;
    _dragging = true;
    stage().pointer().cancelTap();

    const double distance = std::exchange(_pointerY, y) - y;
    _unmeasured += distance;
    if (const Millis span = elapsed() - std::exchange(_movedAt, elapsed()); span.count() > 0) {
        const double speed = std::exchange(_unmeasured, 0) / static_cast<double>(span.count());
        _speed = std::lerp(_speed, speed, span < kRestTime ? kSpeedSmoothing : 1);
    }
    setPosition(_position + distance);
}

void ScrollPane::onDragEnd() {
    if (!_dragging || elapsed() - _movedAt >= kRestTime || std::abs(_speed) < kSlowestGlide)
        return;
    _speed = std::clamp(_speed, -kFastestGlide, kFastestGlide);
    _movedAt = elapsed();
    _glide.start(kFrame, [this] { glide(); });
}

void ScrollPane::glide() {
    const Millis span = elapsed() - std::exchange(_movedAt, elapsed());
    const double decay = std::exp(-static_cast<double>(span.count()) / kGlideDecay);
    const double target = _position + _speed * kGlideDecay * (1 - decay);
    _speed *= decay;
    if (std::abs(_speed) < kSlowestGlide || target <= 0 || target >= _maxPosition)
        _glide.stop();
    setPosition(target);
}

void ScrollPane::setPosition(double position) {
    position = std::clamp(position, 0.0, _maxPosition);
    if (std::exchange(_position, position) == position)
        return;
    // On whole pixels, pictures and text stay sharp and do not shimmer.
    _content->setY(-std::round(position));
    scrolled.notify();
}

} // namespace briscola
