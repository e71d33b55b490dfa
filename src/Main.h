#pragma once

#include "Platform/Object.h"

namespace briscola {

class Splash;

/// The entry class: prepares the stage and the texts and hands the app over to the start screen.
class Main : public Object {
public:
    Main();

private:
    void initApp();
    void Init();

    Ptr<Splash> _splash;
};

} // namespace briscola
