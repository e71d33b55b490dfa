#include "Media/soundman.h"

#include "Mobile/MobUtils/MobSettings.h"

namespace briscola {

soundman::soundman(const std::string& serverAddress) : _folder(serverAddress + "repository/sound/") {}

void soundman::play(const Sound& sound) const {
    if (_abilitato && !mobSettings().appInBack)
        sound.play();
}

} // namespace briscola
