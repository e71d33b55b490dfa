#pragma once

#include <span>
#include <string>

namespace briscola {

/// `first`, then the card points of each finished hand: "2 - 70 - 65".
inline std::string scoreText(int first, std::span<const int> handPoints) {
    std::string text = std::to_string(first);
    for (const int points : handPoints)
        text += " - " + std::to_string(points);
    return text;
}

} // namespace briscola
