#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace briscola::art {

/// What makes up the picture of one card.
struct CardDrawing {
    std::string definitions; ///< The style sheets and named groups of its deck and suit.
    std::string subject;     ///< The id of the group that is printed on the card.
};

/// Gathers the drawing of the picture `name` ("ns0gif", "dorsogif") from the card sources in `folder`.
/// Throws when the name is not a card's or when the sources refer to a group that they do not define.
CardDrawing loadCard(const std::filesystem::path& folder, std::string_view name);

/// An SVG document of the whole card: `drawing` printed on a blank with rounded corners.
std::string cardDocument(const CardDrawing& drawing);

} // namespace briscola::art
