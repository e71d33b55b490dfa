#pragma once

#include "Platform/Clock.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// A window on taller content, with no scroll bars: dragging and the wheel scroll it up and down, and a quick drag
/// glides on. Neither a drag nor the touch that stops a glide is a tap on the content.
class ScrollPane : public Sprite {
public:
    ScrollPane(double width, double height);

    /// After every change of the scroll position, whatever caused it.
    Signal<> scrolled;

    /// What is to scroll goes in here.
    Sprite& content() const { return *_content; }
    void setSize(double width, double height);

    /// How far the content has moved up.
    double scrollPosition() const { return _position; }
    /// Ends a glide. The position is held between 0 and the maximum.
    void scrollTo(double position);

    /// 0 at first, so that nothing scrolls. A new maximum holds from the next move on.
    double maxScrollPosition() const { return _maxPosition; }
    void setMaxScrollPosition(double position);

private:
    void onPress(double y);
    void onDrag(double y);
    void onDragEnd();
    void glide();
    void setPosition(double position);

    Ptr<Sprite> _content = add<Sprite>();
    double _position = 0;
    double _maxPosition = 0;

    bool _dragging = false;
    /// Where the pointer was pressed or, once it drags, last seen.
    double _pointerY = 0;
    /// When the content last moved with the pointer or in a glide.
    Millis _movedAt{0};
    /// Dragged since `_movedAt`: several moves may come within one tick of the clock.
    double _unmeasured = 0;
    /// In pixels a millisecond.
    double _speed = 0;
    Timer _glide;
    Object _input;
};

} // namespace briscola
