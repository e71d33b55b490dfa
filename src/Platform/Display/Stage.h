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

private:
    std::unique_ptr<QGraphicsScene> _scene;
    PointerRouter _pointer{*this};
    int _width;
    int _height;
};

Stage& stage();

} // namespace briscola
