#pragma once

#include <string>

namespace briscola {

// Holders that serve as out-parameters.

struct StringRef {
    std::string val;
};

struct IntRef {
    int val = 0;
};

} // namespace briscola
