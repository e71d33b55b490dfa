/*
 * Turns pointer positions into events sent along a path of weak handles, from the object under the
 * pointer out through its containers. The path of a press is kept until the release, so drags stay
 * with what was pressed. A separate hovered path is compared with each new one to find what was
 * entered and left.
 */
#include "Platform/Display/Pointer.h"

#include "Platform/Display/Stage.h"

#include <algorithm>

namespace briscola {

void PointerRouter::press(Point at) {
    const Path path = pathAt(at);
    hover(path, at);
    _pressed = path;
    // Set before delivery, so that a handler of the press can still call cancelTap.
    _tapPossible = true;
    deliver(path, {.kind = Pointer::Press, .onStage = at});
}

void PointerRouter::move(Point at) {
    hover(pathAt(at), at);
    if (_pressed)
        deliver(*_pressed, {.kind = Pointer::Drag, .onStage = at});
}

void PointerRouter::release(Point at) {
    const auto pressed = std::exchange(_pressed, std::nullopt);
    if (!pressed)
        return;
    // Found before any handler runs, so what DragEnd changes on the stage does not alter who hears
    // the release.
    const Path path = pathAt(at);
    deliver(*pressed, {.kind = Pointer::DragEnd, .onStage = at});
    deliver(path, {.kind = Pointer::Release, .onStage = at});
    // Pressing a button's icon and releasing on its label taps the button and its containers, but
    // neither the icon nor the label.
    if (_tapPossible)
        deliver(select(path, *pressed, true), {.kind = Pointer::Tap, .onStage = at});
}

void PointerRouter::wheel(Point at, double notches) {
    deliver(pathAt(at), {.kind = Pointer::Wheel, .onStage = at, .notches = notches});
}

void PointerRouter::leave() {
    hover({}, {});
}

bool PointerRouter::overButton() const {
    return std::ranges::any_of(_hovered, [](const auto& entry) {
        const auto object = entry.lock();
        return object && object->handCursor();
    });
}

PointerRouter::Path PointerRouter::pathAt(Point at) const {
    Path path;
    for (DisplayObject* object = _stage.objectAt(at); object; object = object->parent())
        path.push_back(object->weak_from_this());
    return path;
}

void PointerRouter::hover(Path path, Point at) {
    const Path left = select(_hovered, path, false);
    const Path entered = select(path, _hovered, false);
    // Both differences need the old path, while handlers must already find the new one, for
    // instance when they ask overButton.
    _hovered = std::move(path);
    deliver(left, {.kind = Pointer::Leave, .onStage = at});
    deliver(entered, {.kind = Pointer::Enter, .onStage = at});
}

PointerRouter::Path PointerRouter::select(const Path& path, const Path& other, bool inOther) {
    Path selected;
    for (const auto& entry : path) {
        const auto same = [object = entry.lock()](const auto& candidate) { return candidate.lock() == object; };
        if (std::ranges::any_of(other, same) == inOther)
            selected.push_back(entry);
    }
    return selected;
}

void PointerRouter::deliver(const Path& path, PointerEvent event) {
    for (const auto& entry : path) {
        // No handle is held during the call: an object that a handler drops must stop hearing at once.
        DisplayObject* object = entry.lock().get();
        if (!object)
            continue;
        // The first object still alive becomes the target and stays so for its containers; only
        // the local point is worked out anew for each.
        if (!event.target)
            event.target = object;
        event.local = object->globalToLocal(event.onStage);
        object->deliver(event);
    }
}

} // namespace briscola
