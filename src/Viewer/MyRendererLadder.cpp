/*
 * Draws the two ladder columns that need more than plain text, the player and the vote, and leaves
 * a cell of any other column empty. Colours and labels depend on the row's fields and on the
 * signed-in player's id.
 */
#include "Viewer/MyRendererLadder.h"

#include "Utils/PubSettings.h"
#include "Viewer/LadderRow.h"

namespace briscola {

namespace {

constexpr Color kPlayerColor = 0xCCFF99;
constexpr Color kInvitationColor = 0xFFEBCD;
constexpr double kVoteMargin = 1;
constexpr double kVoteCorner = 2;
constexpr TextFormat kVoteFormat{.font = kInformalFont, .size = 13, .bold = true};
constexpr Point kVotePlace{10, 30};
constexpr Point kOwnVotesPlace{10, 10};

} // namespace

void MyRendererLadder::drawCell() {
    if (listData().column == LadderRow::kNameColumn)
        drawName();
    else if (listData().column == LadderRow::kVoteColumn)
        drawVote();
}

void MyRendererLadder::drawName() {
    // Finds the marker anywhere in the address, not only when it is the whole address.
    const bool invitation = data()[LadderRow::PROFILE_URL].text().find(LadderRow::kNobody) != std::string::npos;
    fillBox(invitation ? kInvitationColor : kPlayerColor);
    drawPlayer(data()[LadderRow::PICTURE], data()[LadderRow::Nome]);
}

void MyRendererLadder::drawVote() {
    const Value& vote = data()[LadderRow::vote];
    // Both must hold: the player's own row with no votes is drawn like anyone else's.
    const bool ownVotes = data()[LadderRow::IDUSER] == pubSettings().pid && vote.real() > 0;
    drawBox({kVoteMargin, kVoteMargin, box().width - 2 * kVoteMargin, box().height - 2 * kVoteMargin},
            {.fill = Fill{.color = kWhite, .bottomColor = ownVotes ? PubSettings::colorVediVoti : kPlayerColor}},
            kVoteCorner);
    // The box above is drawn even without a vote, so the column keeps its look.
    if (!vote.present() || vote == "0")
        return;

    const Point place = ownVotes ? kOwnVotesPlace : kVotePlace;
    // The offset comes off the size, so the field ends at the cell's edge.
    const auto text = add<TextField>(box().width - place.x, box().height - place.y, kVoteFormat);
    text->moveTo(place);
    text->setText(ownVotes ? voteText(vote) + " " + localization::L_VediVoti : voteText(vote));
}

} // namespace briscola
