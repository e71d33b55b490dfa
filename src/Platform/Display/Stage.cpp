#include "Platform/Display/Stage.h"

#include "Platform/Runtime.h"

#include <QGraphicsScene>

namespace briscola {

Stage::Stage()
    : _scene(std::make_unique<QGraphicsScene>()), _width(runtime().options().stageWidth),
      _height(runtime().options().stageHeight) {
    // Everything moves at each layout, so an index would cost more than it saves.
    _scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    _scene->setSceneRect(0, 0, 1, 1);
    _scene->addItem(&item());
}

Stage::~Stage() {
    // Or the scene would delete items that belong to display objects.
    _scene->removeItem(&item());
}

void Stage::resize(int width, int height) {
    const Turn turn;
    _width = width;
    _height = height;
    resized.notify();
}

void Stage::beginFrame() {
    _cover = coverOf({0, 0, static_cast<double>(_width), static_cast<double>(_height)});
}

bool Stage::paintsNext(const DisplayObject& object) {
    if (_cover == &object)
        _cover = nullptr;
    return _cover == nullptr;
}

Stage& stage() {
    struct Root {
        Ptr<Stage> stage = make<Stage>();
    };
    return *perRun<Root>().stage;
}

} // namespace briscola
