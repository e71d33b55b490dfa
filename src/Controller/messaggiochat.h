#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace briscola {

/// One message of a table's chat.
struct messaggiochat {
    std::string mydate;
    std::string mymsg;
    /// The sender's player id.
    std::string myIdUser;
    /// Decimal; grows in the order in which the server stored the messages.
    std::string myId;
    std::string myName;
    double myidPartita = -1;

    /// Reads the fields, joined by ";" in the order above; nothing when one is missing or the id is no number.
    static std::optional<messaggiochat> parse(std::string_view text);
};

} // namespace briscola
