#pragma once

#include <array>

namespace briscola {

struct GloveOffer {
    int gloves = 0;
    int coins = 0;

    bool operator==(const GloveOffer&) const = default;
};

/// What the shop sells, in the order in which it is shown.
inline constexpr auto kGloveOffers = std::to_array<GloveOffer>({{1, 50}, {10, 450}, {30, 1200}, {100, 2500}});

} // namespace briscola
