#pragma once

#include "Scene.h"

namespace briscola::simulation {

/// The home screen is all there is: its buttons are free, Back knows it, and no table lives on behind it.
bool isHome();

/// Does the one thing that a sensible person would do next to reach the home screen, by what the screen shows.
void stepHomewards(Scene& scene);

} // namespace briscola::simulation
