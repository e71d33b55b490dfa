/*
 * Draws the rounded box and the close picture that panels over the table share.
 */
#include "Mobile/Viewer/Table/Overlays/PanelLook.h"

#include "Media/Img_Man.h"
#include "Mobile/MobUtils/MobSettings.h"

namespace briscola::PanelLook {

namespace {

constexpr double kCorner = 20;
constexpr double kOutlineWidth = 4;
constexpr double kCloseAlpha = 0.9;

} // namespace

void draw(Sprite& panel, double width, double height, double alpha) {
    // Cleared first, so that a panel drawn again in another size does not keep its old outline.
    panel.clearDrawing();
    panel.drawBox({0, 0, width, height}, {Fill{kFill, alpha}, Stroke{kOutlineWidth, kOutline}}, kCorner);
}

void addClosePicture(Sprite& panel, double width) {
    const auto close = panel.add<Bitmap>(Img_Man::fit(Img_Man::get_chiudi(false)->image(), mobSettings().stageH / 8));
    // On a panel 800 wide, a picture of 60 by 60 goes to 770, -30.
    close->moveTo(width - close->width() / 2, -close->height() / 2);
    close->setAlpha(kCloseAlpha);
    close->setHandCursor(true);
}

} // namespace briscola::PanelLook
