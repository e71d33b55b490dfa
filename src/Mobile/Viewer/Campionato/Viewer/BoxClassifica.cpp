/*
 * Draws one ranking row from a stored player, at construction and again on each orientationChange,
 * with its positions derived from the current stage size.
 */
#include "Mobile/Viewer/Campionato/Viewer/BoxClassifica.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Platform/Display/ImageLoader.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kCupOffset = 15;
constexpr double kPictureInset = 30;
constexpr double kNameGap = 10;

Rect pictureBox() {
    const double side = ListRow::getH() - kPictureInset;
    return {std::trunc(mobSettings().stageW / 4), kPictureInset / 2, side, side};
}

} // namespace

BoxClassifica::BoxClassifica(PlayerCampionato player) : _player(std::move(player)) {
    orientationChange();
}

double BoxClassifica::nameLeft() {
    return pictureBox().right() + kNameGap;
}

void BoxClassifica::orientationChange() {
    const Rect box = pictureBox();
    // Must come first, because it removes all children, the picture of the last layout included.
    _mettiBox(_player.iduser() == pubSettings().pid);
    _mettiPosizione(_player.position(), kPadding, box.x, kCupOffset);

    const auto picture = add<ImageLoader>(box.width, box.height);
    picture->moveTo(box.x, box.y);
    picture->load(MobSettingsConfig::pictureAddress(_player.iduser()));

    // The points are set before the name, since their left edge decides where the name has to end:
    // a longer number leaves the name less room.
    const double pointsLeft = _mettiPunti(_player.points());
    _mettiTesto(_player.nome(), Utils::getFontSizeShort(), nameLeft(), pointsLeft - kNameGap);
}

} // namespace briscola
