#pragma once

#include "art/generator/Image.h"

#include <filesystem>
#include <string_view>

namespace briscola::art {

/// Renders an SVG document at its own `width` and `height`, with clip paths, masks, patterns and filters. The document
/// may refer (`href`, `xi:include`) to files in `folder` or below it, and may set text in bold "Roboto Condensed" or
/// "Comic Neue". Throws when it is malformed. Safe to call from several threads.
Image renderSvg(std::string_view svg, const std::filesystem::path& folder);

/// The `href` that shows the PNG file `png` in an `<image>`.
std::string pngAddress(std::string_view png);

} // namespace briscola::art
