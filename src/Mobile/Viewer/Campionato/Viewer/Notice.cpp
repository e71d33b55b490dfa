/*
 * Discards the old dialog before replacing it, and ties the button to the new dialog itself rather
 * than to `box`.
 */
#include "Mobile/Viewer/Campionato/Viewer/Notice.h"

namespace briscola {

void showNotice(Ptr<LightBox>& box, Sprite& layer, const std::string& message, const std::string& buttonLabel) {
    discard(box);
    box = layer.add<LightBox>(!buttonLabel.empty(), false, nullptr, buttonLabel, message);
    box->confirmed.connect(layer, [&dialog = *box] { dialog.hide(); });
    box->show();
}

} // namespace briscola
