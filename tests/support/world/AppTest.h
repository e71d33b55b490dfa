#pragma once

#include "support/world/App.h"

#include <gtest/gtest.h>

namespace briscola::test {

/// For testing the whole app against the real server: begin with `launch`, `reachHome` or `reachHomeAsGuest`.
class AppTest : public testing::Test, public App {
protected:
    /// Owns the test's own listeners.
    Object listener;
};

} // namespace briscola::test
