#pragma once

#include <QFont>

#include <string_view>

namespace briscola {

/// The compiled-in font that stands for `family`, whatever is installed on the device.
QFont embeddedFont(std::string_view family, int pixelSize, bool bold = false);

} // namespace briscola
