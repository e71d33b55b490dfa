/*
 * Builds the Italian sentences of the championship screens from hours, a points factor and an end
 * date. The helpers each make one fragment and the public functions join them, so the spaces and
 * the last word of a fragment matter. A playing window lasts one hour, and windowEnd gives its
 * closing hour both for the daily ranges and for the end of the championship.
 */
#include "Mobile/Viewer/Campionato/CampionatoTexts.h"

#include "Utils/Utils.h"

#include <array>

namespace briscola::CampionatoTexts {

namespace {

// The values must stay equal to the server's numbers, because closedWindow casts the number
// straight to this type.
enum class Notice { LaterToday = 1, Tomorrow = 2, Counting = 3, NextMonday = 4 };

// Starts on Sunday, which c_encoding counts as 0; a Friday is 5 and gives "Ven".
constexpr std::array kDayNames{"Dom", "Lun", "Mart", "Merc", "Gio", "Ven", "Sab"};
constexpr std::array kMonthNames{"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

/// Widened first, since the hour comes from outside.
std::string windowEnd(int startHour) {
    return std::to_string(std::int64_t{startHour} + 1);
}

// Hours 13 and 21 give "13-14 e 21-22".
std::string windows(int firstHour, int secondHour) {
    const auto window = [](int hour) { return std::to_string(hour) + "-" + windowEnd(hour); };
    return window(firstHour) + " e " + window(secondHour);
}

// Each phrase has to read on into " classifica generale", which the caller adds.
std::string worthInTheLadder(int pointsFactor) {
    switch (pointsFactor) {
    case 2:
        return "raddoppiati in";
    case 3:
        return "triplicati in";
    case 10:
        return "moltiplicati per 10 in";
    default:
        return "validi anche per la";
    }
}

std::string longDay(const Date& date) {
    // The date is already local. Reading its fields as UTC keeps the weekday that of the printed
    // day, with no second shift across midnight.
    const std::chrono::weekday weekday(std::chrono::floor<std::chrono::days>(fromUtcDate(date)));
    // Months count from 1 and the table from 0, so June, 6, reads index 5. A month out of range
    // makes at() throw.
    return std::string(kDayNames.at(weekday.c_encoding())) + " " + std::to_string(date.day) + " " +
           kMonthNames.at(static_cast<std::size_t>(date.month - 1)) + " " + std::to_string(date.year);
}

} // namespace

std::string _getInfoCamp(const Campionato* campionato) {
    if (!campionato) {
        return "I campionati si svolgono dal lunedì al venerdì. Torna lunedì prossimo ed inizia la scalata verso il "
               "podio!";
    }
    return "Entra gratis nel campionato! Puoi giocare dal lunedì al venerdì negli orari " +
           windows(campionato->starthour1, campionato->starthour2) +
           ". Arricchisci di coppe il tuo palmares! I punti guadagnati saranno " +
           worthInTheLadder(campionato->pointsfactor) + " classifica generale";
}

std::string rules(int firstHour, int secondHour) {
    const std::string when =
        firstHour != 0 && secondHour != 0
            ? "Si gioca dal lunedì al venerdì negli orari " + windows(firstHour, secondHour) + "."
            : " Il Campionato viene giocato settimanalmente. Ogni giorno vengono aperte 2 finestre temporali in cui "
              "giocare";
    return "<ul><li>" + when +
           "</li><li>Al termine del campionato, i punti guadagnati saranno aggiunti in classifica generale.</li>"
           "<li>Per il conteggio della classifica, a parità di punteggio, farà fede la data di iscrizione.</li></ul>";
}

std::string _getStringaFine(const Campionato& campionato) {
    std::string text = campionato.isTerminato ? "Terminato " : "Termina ";
    if (const auto end = Utils::dateParser(campionato.endDate))
        text += longDay(localDate(*end)) + " ";
    // The hour comes from the second window and not from endDate: a start at 21 gives "ore 22:00".
    return text + "ore " + windowEnd(campionato.starthour2) + ":00";
}

std::string closedWindow(int notice, int nextHour) {
    // A number without an enumerator may still be cast, as the type has int beneath it; it matches
    // no case and reaches the empty string.
    switch (static_cast<Notice>(notice)) {
    case Notice::LaterToday:
        return "Il prossimo orario disponibile per giocare è oggi alle " + std::to_string(nextHour);
    case Notice::Tomorrow:
        return "Il prossimo orario disponibile per giocare è domani alle " + std::to_string(nextHour);
    case Notice::Counting:
        return "Il Campionato è concluso, ritorna tra 20 minuti per consultare la classifica ufficiale!";
    case Notice::NextMonday:
        return "Il prossimo campionato sarà aperto lunedì, consulta la tua posizione nel Palmares per vedere i "
               "risultati passati!";
    }
    return "";
}

} // namespace briscola::CampionatoTexts
