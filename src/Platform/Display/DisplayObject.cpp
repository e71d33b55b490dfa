/*
 * Backs each display object with a Qt graphics item that holds its position, opacity and transform
 * and ties it to the scene. The scene paints through `Item::paint`, which draws the filters first
 * and the content over them. `contentChanged` works out the painted area anew, drops the item's
 * silhouettes and asks for a repaint. Pointer input goes round the item: `objectAt` searches for
 * the target and `deliver` calls its listeners.
 */
#include "Platform/Display/DisplayObject.h"

#include "Platform/Display/Stage.h"
#include "Platform/Qt/Convert.h"

#include <QGraphicsItem>
#include <QPainter>

#include <cmath>

namespace briscola {

/// The object's place in the toolkit's scene, which orders, clips and repaints. Input does not pass through it.
class DisplayObject::Item : public QGraphicsItem {
public:
    explicit Item(const DisplayObject& object) : _object(object) { setAcceptedMouseButtons(Qt::NoButton); }

    QRectF boundingRect() const override { return _bounds; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        if (!stage().paintsNext(_object))
            return;
        _object.paintFilters(*painter);
        _object.paint(*painter);
    }

    void repaintWithin(const QRectF& bounds) {
        // Qt must be told before `boundingRect` changes, or the scene keeps looking for the item
        // in its old place.
        if (bounds != _bounds)
            prepareGeometryChange();
        _bounds = bounds;
        // Content can change within the same bounds, so these go every time.
        silhouettes.clear();
        update();
    }

    std::map<Filter, QImage> silhouettes;

private:
    const DisplayObject& _object;
    QRectF _bounds;
};

namespace {

// Rounds out to whole pixels and adds the margin that the blur needs: 10 by 10 with a spread of 2
// gives 14 by 14, starting at -2, -2.
QRect silhouetteArea(const QRectF& content, const Filter& filter) {
    const int spread = filter.spread();
    return content.toAlignedRect().adjusted(-spread, -spread, spread, spread);
}

// Keeps NaN and infinity, as from a division by zero, out of the scene's geometry.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

} // namespace

DisplayObject::DisplayObject() : _item(std::make_unique<Item>(*this)) {
    static std::uint64_t made = 0;
    name = "instance" + std::to_string(++made);
}

// Defined here because `Item` is incomplete in the header, and the `unique_ptr` must see it whole
// to delete it.
DisplayObject::~DisplayObject() = default;

void DisplayObject::removeFromParent() {
    if (_parent)
        _parent->removeChild(*this);
}

Point DisplayObject::position() const {
    return fromQt(_item->pos());
}

void DisplayObject::moveTo(double x, double y) {
    _item->setPos(finiteOrZero(x), finiteOrZero(y));
}

void DisplayObject::setRotation(double degrees) {
    _rotation = degrees;
    applyTransform();
}

void DisplayObject::setScale(double x, double y) {
    _scale = {finiteOrZero(x), finiteOrZero(y)};
    applyTransform();
}

void DisplayObject::applyTransform() {
    // Qt applies the last call first: a point is scaled along the object's own axes and then
    // rotated.
    _item->setTransform(QTransform().rotate(_rotation).scale(_scale.x, _scale.y));
}

double DisplayObject::alpha() const {
    return _item->opacity();
}

void DisplayObject::setAlpha(double alpha) {
    _item->setOpacity(alpha);
}

void DisplayObject::setVisible(bool visible) {
    if (std::exchange(_visible, visible) == visible)
        return;
    _item->setVisible(visible);
    // A visible object may still be off the stage or in a hidden container.
    if (shown())
        becameShown();
}

bool DisplayObject::shown() const {
    return _item->scene() && _item->isVisible();
}

void DisplayObject::setFilters(std::vector<Filter> filters) {
    _filters = std::move(filters);
    contentChanged();
}

Rect DisplayObject::bounds() const {
    return fromQt(_item->mapRectToParent(toQt(localBounds())));
}

Rect DisplayObject::stageBounds() const {
    return fromQt(_item->mapRectToScene(toQt(localBounds())));
}

Point DisplayObject::localToGlobal(Point local) const {
    return fromQt(_item->mapToScene(toQt(local)));
}

Point DisplayObject::globalToLocal(Point onStage) const {
    return fromQt(_item->mapFromScene(toQt(onStage)));
}

DisplayObject* DisplayObject::objectAt(Point onStage) {
    // The flags are tested before the search, so one that is off shuts out the children too.
    return _visible && _mouseEnabled ? hitTest(globalToLocal(onStage), onStage) : nullptr;
}

DisplayObject* DisplayObject::hitTest(Point local, Point) {
    return contentBounds().contains(local) ? this : nullptr;
}

std::map<Filter, QImage>& DisplayObject::silhouettes() const {
    return _item->silhouettes;
}

void DisplayObject::contentChanged() {
    const QRectF content = toQt(contentBounds());
    // Joins the content with each shifted silhouette. For content of 10 by 10, a spread of 2 and
    // an offset of 4 to the right, this runs from 0 to 16 across and from -2 to 12 down.
    QRectF painted = content;
    for (const Filter& filter : _filters)
        painted |= QRectF(silhouetteArea(content, filter)).translated(toQt(filter.offset()));
    _item->repaintWithin(painted);
}

QGraphicsItem& DisplayObject::item() const {
    return *_item;
}

void DisplayObject::deliver(const PointerEvent& event) const {
    if (event.kind == Pointer::Tap && !takesTaps())
        return;
    if (const auto found = _listeners.find(event.kind); found != _listeners.end())
        found->second.notify(event);
}

// Paints at the stage's density into a single pixel that is thrown away; what counts is what
// painting leaves in the caches. At density 0 it does nothing.
void DisplayObject::prepare() const {
    const double density = stage().density;
    if (density == 0)
        return;
    QImage nowhere(1, 1, QImage::Format_RGB32);
    QPainter painter(&nowhere);
    painter.scale(density, density);
    paintFilters(painter);
    paint(painter);
}

void DisplayObject::paintFilters(QPainter& painter) const {
    const QRectF content = toQt(contentBounds());
    if (content.isEmpty())
        return;
    for (const Filter& filter : _filters) {
        const QRect area = silhouetteArea(content, filter);
        // Filters are compared by value, so equal ones share an entry. A new entry holds a null
        // image, which marks it as still to be made.
        QImage& silhouette = silhouettes()[filter];
        if (silhouette.isNull()) {
            QImage picture(area.size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter picturePainter(&picture);
            // Moves the area's top left corner, which the margin may put below zero, to the
            // picture's first pixel.
            picturePainter.translate(-area.topLeft());
            paint(picturePainter);
            picturePainter.end();
            silhouette = filter.silhouetteOf(picture);
        }
        painter.drawImage(area.topLeft() + toQt(filter.offset()), silhouette);
    }
}

} // namespace briscola
