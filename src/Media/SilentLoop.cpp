#include "Media/SilentLoop.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Sound.h"

#include <limits>
#include <utility>

namespace briscola {

void SilentLoop::start() {
    if (mobSettings().platform == E_Platform::E_ANDROID && !std::exchange(_started, true))
        Sound("/../../../media/backsound.mp3").play(std::numeric_limits<int>::max(), 0);
}

} // namespace briscola
