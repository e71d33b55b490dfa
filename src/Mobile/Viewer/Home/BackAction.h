#pragma once

#include "Mobile/Enum/E_TAB.h"

namespace briscola {

class MobMain;

using BackAction = void (*)(MobMain&);

/// What Back does on a screen that lies over the home screen; nothing for any other screen.
BackAction backActionOn(E_TAB screen);

} // namespace briscola
