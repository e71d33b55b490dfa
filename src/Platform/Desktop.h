#pragma once

#include "Platform/Object.h"

namespace briscola {

/// The whole life of the desktop program: reads the command line, opens the window that stands for the phone, calls
/// `buildApp` and runs until the app ends. Returns the exit status.
int runOnDesktop(int argc, char** argv, const std::function<Ptr<Object>()>& buildApp);

} // namespace briscola
