#pragma once

#include "Platform/Object.h"

namespace briscola {

/// The entry class: prepares the stage and the texts and hands the app over to the start screen.
class Main : public Object {
public:
    Main();
};

} // namespace briscola
