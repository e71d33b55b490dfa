#pragma once

#include "Platform/Display/Geometry.h"

#include <string>
#include <string_view>

namespace briscola {

/// A report from the ad facade.
struct AdProviderEvent {
    /// One of the codes of `AdProvider`.
    std::string_view type;
    /// Otherwise it concerns the banner.
    bool isInterstitial = false;
    std::string text;
    /// Of the banner.
    Rect dimensions;
};

} // namespace briscola
