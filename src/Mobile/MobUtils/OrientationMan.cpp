/*
 * Forwards stage resizes through one per-run holder, which the constructor connects and
 * registerOrientationChange fills; until it is filled, a resize does nothing.
 */
#include "Mobile/MobUtils/OrientationMan.h"

#include "Platform/Display/Stage.h"
#include "Platform/Runtime.h"

namespace briscola {

namespace {

struct Relay : Object {
    OrientationMan::ResizeCallback callback;
};

} // namespace

OrientationMan::OrientationMan(const Callback& firstLayout) {
    stage().resized.connect(perRun<Relay>(), [] {
        // Runs a copy, so the function stays alive even if it registers another while it runs.
        if (const ResizeCallback callback = perRun<Relay>().callback)
            callback(stage().fullScreenWidth(), stage().fullScreenHeight());
    });
    firstLayout();
}

void OrientationMan::registerOrientationChange(ResizeCallback callback) {
    perRun<Relay>().callback = std::move(callback);
}

} // namespace briscola
