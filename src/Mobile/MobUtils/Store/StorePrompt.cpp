/*
 * Lays the prompt out at every opening, since orientation changes skip it while it is off the
 * stage.
 */
#include "Mobile/MobUtils/Store/StorePrompt.h"

#include "Utils/PubSettings.h"

namespace briscola {

void StorePrompt::open() {
    riposiziona();
    pubSettings().parentStage->addChild(shared_from_this());
}

void StorePrompt::orientation_change() {
    if (isVisible())
        riposiziona();
}

} // namespace briscola
