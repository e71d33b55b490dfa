/*
 * Keeps an ordered list of children in step with a tree of Qt graphics items, and a list of shapes
 * drawn beneath them. Children enter through addChildAt and go out through detach, which keep
 * parent, scene and depth consistent. Searches for a hit or a cover go from the top child down and
 * try the sprite's own drawing last.
 */
#include "Platform/Display/Sprite.h"

#include "Platform/Qt/Convert.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include <algorithm>

namespace briscola {

Sprite::~Sprite() {
    // Qt deletes an item's child items along with it, though other handles may still keep the
    // display objects that own them.
    removeChildren();
}

void Sprite::addChildAt(Ptr<DisplayObject> child, std::size_t index) {
    if (hasChild(*child)) {
        // Taken out before the index is clamped, so the index counts the other children: moving A
        // of A, B, C to 2 gives B, C, A.
        std::erase(_children, child);
    } else {
        child->removeFromParent();
        child->_parent = this;
        child->item().setParentItem(&item());
        if (child->shown())
            child->becameShown();
    }
    index = std::min(index, _children.size());
    // A child is never put above those marked to be kept on top; it slides down beneath them.
    while (index > 0 && _children[index - 1]->_keptOnTop)
        --index;
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));

    // Depths need only ascend, so a child put on top leaves the others as they are.
    for (std::size_t i = std::max<std::size_t>(index, 1); i < _children.size(); ++i) {
        // With depths 0, 1, 2 and a new child of depth 0 at index 1, the child gets 1 and the two
        // above it become 2 and 3.
        const double below = _children[i - 1]->item().zValue();
        if (_children[i]->item().zValue() <= below)
            _children[i]->item().setZValue(below + 1);
    }
}

bool Sprite::removeChild(DisplayObject& child) {
    if (!hasChild(child))
        return false;
    // Detached while the list still holds it, since erasing the entry may drop the last handle.
    detach(child);
    std::erase_if(_children, [&child](const auto& entry) { return entry.get() == &child; });
    return true;
}

void Sprite::removeChildren() {
    // The list is empty before the first child is detached, and the temporary keeps the children
    // alive until the loop ends.
    for (const auto& child : std::exchange(_children, {}))
        detach(*child);
}

void Sprite::detach(DisplayObject& child) {
    child._parent = nullptr;
    QGraphicsItem& childItem = child.item();
    // Clearing the parent alone would leave the item in the scene as a top-level one.
    if (QGraphicsScene* scene = childItem.scene())
        scene->removeItem(&childItem);
    childItem.setParentItem(nullptr);
    // A depth left over from this parent would force up the siblings above it in the next one.
    childItem.setZValue(0);
}

void Sprite::drawBox(const Rect& rect, const Style& style, double corner) {
    draw({Shape::Kind::Box, rect, corner, style});
}

void Sprite::drawCircle(Point center, double radius, const Style& style) {
    draw({Shape::Kind::Ellipse, {center.x - radius, center.y - radius, 2 * radius, 2 * radius}, 0, style});
}

void Sprite::drawLine(Point from, Point to, const Stroke& stroke) {
    // Width and height turn negative for a line going left or up, which keeps its two ends in
    // place; Shape::bounds evens that out.
    draw({Shape::Kind::Line, {from.x, from.y, to.x - from.x, to.y - from.y}, 0, {.stroke = stroke}});
}

void Sprite::draw(const Shape& shape) {
    _drawing.push_back(shape);
    contentChanged();
}

void Sprite::clearDrawing() {
    if (_drawing.empty())
        return;
    _drawing.clear();
    contentChanged();
}

void Sprite::clipToDrawing() {
    _clips = true;
    item().setFlag(QGraphicsItem::ItemClipsChildrenToShape);
}

Rect Sprite::localBounds() const {
    // Uniting with a null rectangle changes nothing, so a sprite without a drawing does not
    // stretch its bounds to the origin.
    QRectF all = toQt(contentBounds());
    if (!_clips) {
        for (const auto& child : _children)
            all |= toQt(child->bounds());
    }
    return fromQt(all);
}

Rect Sprite::contentBounds() const {
    QRectF all;
    for (const Shape& shape : _drawing)
        all |= toQt(shape.bounds());
    return fromQt(all);
}

void Sprite::paint(QPainter& painter) const {
    for (const Shape& shape : _drawing)
        shape.paint(painter);
}

void Sprite::becameShown() {
    for (const auto& child : _children) {
        if (child->visible())
            child->becameShown();
    }
}

const DisplayObject* Sprite::coverOf(const Rect& local) const {
    if (_clips)
        return nullptr;
    for (std::size_t index = _children.size(); index-- > 0;) {
        const DisplayObject& child = *_children[index];
        // The area is carried into the child by a plain shift, which holds only without scaling or
        // rotation. Skipping a child is harmless: at worst more gets painted.
        if (!child.visible() || child.alpha() < 1 || !child.item().transform().isIdentity())
            continue;
        if (const auto* cover = child.coverOf({local.x - child.x(), local.y - child.y(), local.width, local.height}))
            return cover;
    }
    return std::ranges::any_of(_drawing, [&local](const Shape& shape) { return shape.hides(local); }) ? this : nullptr;
}

DisplayObject* Sprite::hitTest(Point local, Point onStage) {
    // Children outside the clip are not painted, so they must not be hit either.
    if (_clips && !contentBounds().contains(local))
        return nullptr;
    for (std::size_t index = _children.size(); index-- > 0;) {
        if (DisplayObject* hit = _children[index]->objectAt(onStage))
            return hit;
    }
    return std::ranges::any_of(_drawing, [local](const Shape& shape) { return shape.contains(local); }) ? this
                                                                                                        : nullptr;
}

} // namespace briscola
