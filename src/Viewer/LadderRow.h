#pragma once

#include <cstddef>

/// The fields of a ladder's rows.
namespace briscola::LadderRow {

inline constexpr const char* Posizione = "Posizione";
inline constexpr const char* Nome = "Nome";
inline constexpr const char* PICTURE = "PICTURE";
inline constexpr const char* PROFILE_URL = "PROFILE_URL";
inline constexpr const char* IDUSER = "IDUSER";
inline constexpr const char* Punteggio = "Punteggio";
/// Only the players of the friends ladder have it.
inline constexpr const char* vote = "vote";

/// The profile address and player id of a row that only invites the player to add friends.
inline constexpr const char* kNobody = "null";

// Column numbers, the hidden columns counted.
inline constexpr std::size_t kNameColumn = 1;
inline constexpr std::size_t kVoteColumn = 6;

} // namespace briscola::LadderRow
