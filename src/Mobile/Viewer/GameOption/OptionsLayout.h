#pragma once

#include "Platform/Display/Geometry.h"

namespace briscola {

/// Where the parts of the match-options screen lie on a stage of one size, in whole pixels.
struct OptionsLayout {
    static constexpr int _padding = 10;

    enum class Row { Length, Deck, Glove };
    enum class Column { Left, Middle, Right };

    OptionsLayout(int stageWidth, int stageHeight);

    Rect option(Row row, Column column) const;

    int h_titolo;
    int _w_btn_option;
    int _h_btn_option;
    /// Around the three rows.
    Rect box;
    Rect giocaSubito;
};

} // namespace briscola
