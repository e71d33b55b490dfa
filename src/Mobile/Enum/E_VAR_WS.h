#pragma once

namespace briscola {

/// The win score: how many hands a side must win.
struct E_VAR_WS {
    static constexpr int E_VELOCE = 1;
    static constexpr int E_DUE_SU_TRE = 2;
    static constexpr int E_TRE_SU_CINQUE = 3;

    int enum_ = E_VELOCE;
};

} // namespace briscola
