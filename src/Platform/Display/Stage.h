#pragma once

#include "Platform/Display/Sprite.h"

class QGraphicsScene;

namespace briscola {

/// The root of the display list. It fills the screen from its top-left corner and is never scaled to it: the screens
/// lay themselves out for its size.
class Stage : public Sprite {
public:
    Stage();
    ~Stage() override;

    int fullScreenWidth() const { return _width; }
    int fullScreenHeight() const { return _height; }
    Signal<> resized;
    /// Pixels of the screen to one of the stage, as it was last painted; 0 before that.
    double density = 0;

    /// The device has turned.
    void resize(int width, int height);
    PointerRouter& pointer() { return _pointer; }
    QGraphicsScene& scene() const { return *_scene; }

    /// Screens lie on top of one another, and a frame starts at the topmost one that hides the whole stage.
    void beginFrame();
    /// Whether `object` is to be painted. Asked for each object in turn, bottom first.
    bool paintsNext(const DisplayObject& object);

private:
    std::unique_ptr<QGraphicsScene> _scene;
    PointerRouter _pointer{*this};
    /// Until this frame has reached it.
    const DisplayObject* _cover = nullptr;
    int _width;
    int _height;
};

Stage& stage();

} // namespace briscola
