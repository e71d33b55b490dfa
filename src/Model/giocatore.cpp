/*
 * Fills and refills the record of one seat. `resync` copies the identity, the last sign of life
 * and the ladder points from another record, and `resetgiocatore` feeds it a placeholder player to
 * empty the seat.
 */
#include "Model/giocatore.h"

#include "Locale/localization.h"
#include "common/Text.h"

namespace briscola {

giocatore::giocatore(std::string id, std::string picture, std::string firstName, std::string surname,
                     std::string profile, const Value& keepAlive, std::string ladderPoints, std::string gift)
    : pid(std::move(id)), imgurl(std::move(picture)), nome(std::move(firstName)), cognome(std::move(surname)),
      profileurl(std::move(profile)), lastkeepalive(parseServerTimestamp(keepAlive.text()).value_or(now())),
      posclass(std::move(ladderPoints)), activeRegalino(std::move(gift)) {}

void giocatore::resync(const giocatore& newcomer) {
    pid = newcomer.pid;
    imgurl = newcomer.imgurl;
    nome = newcomer.nome;
    cognome = newcomer.cognome;
    profileurl = newcomer.profileurl;
    lastkeepalive = newcomer.lastkeepalive;
    posclass = newcomer.posclass;
    // The old player's value must not pass to the newcomer, whose own is not taken over either.
    buongioco.clear();
}

void giocatore::resetgiocatore() {
    const std::string& unknown = localization::L_Sconosciuto;
    resync({"-1", unknown, localization::L_InAttesa, unknown, unknown, {}, "", ""});
    // After `resync`, because the constructor puts the current time where a timestamp is lacking.
    lastkeepalive.reset();
}

// "19700102030405" gives year 1970, month 1, day 2 and 03:04:05. Only length and digits are
// checked; a month of 13 is accepted and rolls over.
std::optional<TimePoint> parseServerTimestamp(std::string_view digits) {
    if (digits.size() != 14 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto field = [digits](int at, int length) { return toInt(toReal(digits.substr(at, length))); };
    return fromUtcDate({field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2)});
}

} // namespace briscola
