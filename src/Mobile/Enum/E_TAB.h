#pragma once

namespace briscola {

/// The screen now shown, by which the Back key acts.
enum class E_TAB {
    E_MAIN_EXIT = 0, ///< The question whether to quit the app.
    E_MAIN = 1,
    E_CLASSIFICA = 2,
    E_CAMPO_GIOCO = 3,
    E_OPZIONI_PARTITA = 4,
    E_CAMPIONATO_DETT = 5,
    E_CAMPIONATO_HP = 6,
    E_CAMPO_GIOCO_CAMP = 7,
    E_CAMPIONATO_RIS = 8,         ///< Never set.
    E_CAMPIONATO_REGOLAMENTO = 9, ///< Never set.
    E_CAMPIONATO_LADDER = 10,     ///< The final ranking.
    E_CAMPIONATO_LADDER_RUN = 11, ///< The partial ranking.
    E_CAMPIONATO_HISTORY = 12,
};

} // namespace briscola
