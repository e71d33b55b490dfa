/*
 * Turns one line of text into a chat message, or into nothing.
 */
#include "Controller/messaggiochat.h"

#include "common/Text.h"

namespace briscola {

std::optional<messaggiochat> messaggiochat::parse(std::string_view text) {
    const auto fields = split(text, ';');
    // Fields beyond the sixth are ignored.
    if (fields.size() < 6 || fields[3].empty() || fields[3].find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return messaggiochat{fields[0], fields[1], fields[2], fields[3], fields[4], toReal(fields[5])};
}

} // namespace briscola
