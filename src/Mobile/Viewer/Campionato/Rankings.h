#pragma once

#include "Mobile/Viewer/Campionato/Entity/MioRisultato.h"
#include "Mobile/Viewer/Campionato/Entity/PlayerCampionato.h"
#include "common/Variables.h"

#include <span>
#include <vector>

// From the server's list replies to the rows that the championship's lists show, in their order.

namespace briscola {

/// A reply with this key holds no rows.
inline constexpr int kNoRowsKey = -1;

/// Every participant, numbered from 1: by points, then by the earlier registration, then by name.
std::vector<PlayerCampionato> partialRanking(const Variables& reply);
/// By the positions that the server gave.
std::vector<PlayerCampionato> finalRanking(const Variables& reply);
/// Newest first; nothing when a start date cannot be read.
std::optional<std::vector<MioRisultato>> pastResults(const Variables& reply);

/// Of the last row of that user; 0 when there is none.
std::size_t indexOfPlayer(std::span<const PlayerCampionato> ranking, std::string_view iduser);
/// Up to 20 rows around the one at `index`: the top 20 for an index near the top, fewer near the bottom.
std::span<const PlayerCampionato> rowsAround(std::span<const PlayerCampionato> ranking, std::size_t index);

} // namespace briscola
