#pragma once

#include "Viewer/PlayerCell.h"

namespace briscola {

/// The fields of the votes list's rows.
namespace VoteRow {

inline constexpr const char* u_name = "u_name";
inline constexpr const char* pic = "pic";
inline constexpr const char* url = "url";
inline constexpr const char* vote = "vote";

} // namespace VoteRow

/// The cells of the votes list: the voter in the first column, the vote in the second.
class HitRendererVotiRicevuti : public PlayerCell {
public:
    using PlayerCell::PlayerCell;

private:
    void drawCell() override;
};

} // namespace briscola
