#pragma once

#include "Controller/carta.h"

namespace briscola {

/// The signals that a player may attach to a card for the partner. The phone only ever sends `NO_MSG`.
struct message {
    static constexpr int NO_MSG = 1;
    static constexpr int LISCIO = 3;
    static constexpr int VOLO = 4;
    static constexpr int LA_MEGLIO = 5;
    static constexpr int HO_TRE = 6;
    static constexpr int HO_DUE = 7;
    static constexpr int HO_ASSO = 8;
    static constexpr int HO_DIECI = 9;

    /// An entry of a picker: the signal's text, and its code as text.
    struct Item {
        std::string label;
        std::string data;
    };

    /// An unknown code reads as `NO_MSG`.
    static std::string getmessagstr(int code);
    static std::vector<Item> getmsglistarr();
    static Item getdefitem();

    /// Whether the signal with that text is true of the unplayed cards of `suit` in `hand`.
    bool cansendmessage(const std::string& signal, const Cards& hand, const std::string& suit) const;
};

} // namespace briscola
