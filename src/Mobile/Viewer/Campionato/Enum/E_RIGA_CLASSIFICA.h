#pragma once

namespace briscola {

/// The fields of a row of a ranking reply, by position.
enum class E_RIGA_CLASSIFICA {
    E_NOME = 0,
    E_IDUSER = 1,
    E_POINTS = 2,
    E_POSITION = 3,
    E_DATE = 4, ///< Of the player's registration.
};

} // namespace briscola
