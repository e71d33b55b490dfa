#pragma once

#include "Mobile/Viewer/LightBox.h"

namespace briscola {

/// Puts a new dialog into `box` and on top of `layer`, in place of the one that was there, and shows it. Its one button
/// hides it; without a label it has none.
void showNotice(Ptr<LightBox>& box, Sprite& layer, const std::string& message, const std::string& buttonLabel = "");

} // namespace briscola
