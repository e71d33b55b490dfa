/*
 * Draws a player's picture and name for the cells derived from it and turns a vote into text,
 * where NaN or an infinity gives an empty string.
 */
#include "Viewer/PlayerCell.h"

#include "common/Text.h"

#include <cmath>

namespace briscola {

namespace {

constexpr double kPictureSide = 75;

} // namespace

PlayerCell::PlayerCell(double width, double height, const TextFormat& format) : CellRenderer(width, height, format) {
    setHandCursor(true);
}

void PlayerCell::drawPlayer(const Value& picture, const Value& playerName) {
    addPictureAndLabel(picture.text(), kPictureSide, playerName.text());
}

std::string PlayerCell::voteText(const Value& vote) {
    return std::isfinite(vote.real()) ? toText(vote.real()) : "";
}

} // namespace briscola
