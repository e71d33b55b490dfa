#pragma once

#include "Platform/Display/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace briscola {

class DisplayObject;
class Stage;

/// What the mouse or a finger does. Each reaches an object and then every container around it.
enum class Pointer {
    Press,
    /// Reaches what is under the pointer, wherever the press was.
    Release,
    /// Reaches what was under both the press and the release.
    Tap,
    Enter,
    Leave,
    /// The pointer moves while it is down; reaches what was pressed, as does DragEnd at the release.
    Drag,
    DragEnd,
    Wheel,
};

struct PointerEvent {
    Pointer kind = Pointer::Tap;
    /// The innermost object that the event reaches.
    DisplayObject* target = nullptr;
    Point onStage;
    /// In the coordinates of the object that is listened to.
    Point local;
    /// Of the wheel; positive towards the end of a list.
    double notches = 0;
};

/// Turns the raw pointer into events on the display list.
class PointerRouter {
public:
    explicit PointerRouter(Stage& stage) : _stage(stage) {}

    void press(Point at);
    void move(Point at);
    void release(Point at);
    void wheel(Point at, double notches);
    /// The pointer has left the window.
    void leave();

    /// The press under way has become a drag, so its release is no tap.
    void cancelTap() { _tapPossible = false; }
    /// Whether the hand cursor is due.
    bool overButton() const;

private:
    /// An object and its containers, innermost first.
    using Path = std::vector<std::weak_ptr<DisplayObject>>;

    Path pathAt(Point at) const;
    void hover(Path path, Point at);
    static Path select(const Path& path, const Path& other, bool inOther);
    static void deliver(const Path& path, PointerEvent event);

    Stage& _stage;
    Path _hovered;
    std::optional<Path> _pressed;
    bool _tapPossible = false;
};

} // namespace briscola
