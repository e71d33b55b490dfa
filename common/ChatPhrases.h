#pragma once

#include <array>
#include <string_view>

namespace briscola {

/// All that can be said at a table, in the order of the picker.
inline constexpr auto kChatPhrases = std::to_array<std::string_view>(
    {"Denare", "Spade", "Bastoni", "Coppe", "Briscola o carico", "Punti!", "Carica", "Liscia", "Briscola!", "No", "Si",
     "Hai Bris?", "Hai Carico?", "Ciao", "Yuppie!", "Gioco da smartphone"});

} // namespace briscola
