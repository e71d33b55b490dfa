#pragma once

#include "Platform/Controls/GridRows.h"

namespace briscola {

/// The rows that a ladder makes of a reply, in the order to be shown.
struct LadderRows {
    GridRows rows;
    /// How many of the rows came from the server.
    std::size_t players = 0;
};

/// A row for each value of exactly seven fields, in the order of the server's positions.
LadderRows readGeneralLadder(const Variables& reply);

/// A row for each value of exactly eight fields, made up to twenty with invitations that show `invitationPicture`, and
/// ranked anew by points.
LadderRows readFriendsLadder(const Variables& reply, const std::string& invitationPicture);

} // namespace briscola
