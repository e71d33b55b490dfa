#pragma once

#include "Platform/Display/DisplayObject.h"
#include "Platform/Display/Shape.h"

namespace briscola {

/// A container, with a vector drawing of its own beneath its children.
class Sprite : public DisplayObject {
public:
    ~Sprite() override;

    /// Bottom first.
    const std::vector<Ptr<DisplayObject>>& children() const { return _children; }
    bool hasChild(const DisplayObject& child) const { return child.parent() == this; }

    /// Puts `child` on top, taking it from wherever it was, and hands it back.
    template <class T>
    Ptr<T> addChild(Ptr<T> child) {
        addChildAt(child, _children.size());
        return child;
    }
    /// Makes a child and puts it on top.
    template <class T, class... Arguments>
    Ptr<T> add(Arguments&&... arguments) {
        return addChild(make<T>(std::forward<Arguments>(arguments)...));
    }
    /// Index 0 is the bottom; one beyond the children means the top.
    void addChildAt(Ptr<DisplayObject> child, std::size_t index);
    /// Does nothing, and gives false, for an object that is no child of this one.
    bool removeChild(DisplayObject& child);
    void removeChildren();

    /// `corner` is the diameter of the rounding.
    void drawBox(const Rect& rect, const Style& style, double corner = 0);
    void drawCircle(Point center, double radius, const Style& style);
    void drawLine(Point from, Point to, const Stroke& stroke);
    void clearDrawing();
    const std::vector<Shape>& drawing() const { return _drawing; }

    /// Shows, and lets the pointer reach, only what lies within the bounds of this sprite's own drawing.
    void clipToDrawing();

    Rect localBounds() const override;

protected:
    Rect contentBounds() const override;
    void paint(QPainter& painter) const override;
    DisplayObject* hitTest(Point local, Point onStage) override;
    const DisplayObject* coverOf(const Rect& local) const override;
    void becameShown() override;

private:
    void draw(const Shape& shape);
    static void detach(DisplayObject& child);

    std::vector<Ptr<DisplayObject>> _children;
    std::vector<Shape> _drawing;
    bool _clips = false;
};

} // namespace briscola
