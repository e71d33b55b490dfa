#pragma once

#include "Platform/Display/Filter.h"
#include "Platform/Display/Pointer.h"
#include "Platform/Signal.h"

#include <map>
#include <string>

class QGraphicsItem;
class QPainter;

namespace briscola {

class Sprite;

/// Anything on the display list. Made by `make` and kept by its parent and by whoever else holds its handle.
class DisplayObject : public Object, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    /// Unique unless it was set.
    std::string name;

    Sprite* parent() const { return _parent; }
    /// Does nothing without a parent.
    void removeFromParent();

    double x() const { return position().x; }
    double y() const { return position().y; }
    Point position() const;
    void setX(double x) { moveTo(x, y()); }
    void setY(double y) { moveTo(x(), y); }
    void moveTo(double x, double y);
    void moveTo(Point point) { moveTo(point.x, point.y); }

    /// In degrees, clockwise about the object's own origin.
    double rotation() const { return _rotation; }
    void setRotation(double degrees);
    Point scale() const { return _scale; }
    void setScale(double x, double y);

    double alpha() const;
    void setAlpha(double alpha);
    bool visible() const { return _visible; }
    void setVisible(bool visible);
    /// On the stage, visible, and in no hidden container.
    bool shown() const;

    /// Drawn behind the object's own content, not that of its children; worked out once, not at every repaint.
    void setFilters(std::vector<Filter> filters);
    /// Works out now the pixels that the first paint of the object's own content would have to.
    void prepare() const;

    /// Of everything in the object, outlines and hidden children included, in its own coordinates.
    virtual Rect localBounds() const { return contentBounds(); }
    /// The same in the parent's coordinates, so after scaling and rotation.
    Rect bounds() const;
    Rect stageBounds() const;
    double width() const { return bounds().width; }
    double height() const { return bounds().height; }
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point onStage) const;

    /// Replaces the listener that `owner` had for `kind`. `listener` takes a `const PointerEvent&` or nothing.
    template <class F>
    void on(Pointer kind, const Object& owner, F listener) {
        _listeners[kind].connect(owner, std::move(listener));
    }
    void off(Pointer kind, const Object& owner) { _listeners[kind].disconnect(owner); }
    template <class F>
    void onTap(const Object& owner, F listener) {
        on(Pointer::Tap, owner, std::move(listener));
    }
    void offTap(const Object& owner) { off(Pointer::Tap, owner); }

    /// When off, the pointer passes through the object and its children to whatever lies beneath.
    void setMouseEnabled(bool enabled) { _mouseEnabled = enabled; }
    bool handCursor() const { return _handCursor; }
    void setHandCursor(bool shown) { _handCursor = shown; }

    /// The topmost object in this one whose content lies at the point, however transparent; none if there is none.
    DisplayObject* objectAt(Point onStage);

    /// Whether the object wraps a widget of the toolkit, which needs the raw mouse events too.
    virtual bool isWidget() const { return false; }

protected:
    /// Of what `paint` draws.
    virtual Rect contentBounds() const { return {}; }
    virtual void paint(QPainter&) const {}
    virtual DisplayObject* hitTest(Point local, Point onStage);
    /// The topmost object in this one whose content hides all that lies beneath it in the area; none if there is none.
    virtual const DisplayObject* coverOf(const Rect& /*local*/) const { return nullptr; }
    /// Where the silhouettes of the content are kept.
    virtual std::map<Filter, QImage>& silhouettes() const;
    /// When false, the object's own tap listeners are passed over.
    virtual bool takesTaps() const { return true; }
    /// The object may just have become `shown`, and is so now.
    virtual void becameShown() {}
    /// Children that are added to the same parent later go beneath this one.
    void keepOnTop() { _keptOnTop = true; }
    /// To be called after every change of what `contentBounds` and `paint` give.
    void contentChanged();

    QGraphicsItem& item() const;

private:
    friend class PointerRouter;
    friend class Sprite;
    class Item;

    void deliver(const PointerEvent& event) const;
    void applyTransform();
    void paintFilters(QPainter& painter) const;

    std::unique_ptr<Item> _item;
    Sprite* _parent = nullptr;
    double _rotation = 0;
    Point _scale{1, 1};
    bool _visible = true;
    bool _mouseEnabled = true;
    bool _handCursor = false;
    bool _keptOnTop = false;
    std::vector<Filter> _filters;
    std::map<Pointer, Signal<const PointerEvent&>> _listeners;
};

/// Takes `object`, if there is one, off its parent and lets go of it.
template <class T>
void discard(Ptr<T>& object) {
    if (object)
        object->removeFromParent();
    object.reset();
}

} // namespace briscola
