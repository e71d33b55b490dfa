/*
 * Turns the server's list replies into sorted rows for the rankings and the Palmares. rowsOf reads
 * the raw rows, playersOf and pastResults convert them, and indexOfPlayer and rowsAround narrow a
 * long ranking to the part around one player. A span from rowsAround points into the caller's
 * rows, which have to outlive it.
 */
#include "Mobile/Viewer/Campionato/Rankings.h"

#include "Mobile/Viewer/Campionato/Enum/E_RIGA_CAMP_HISTORY.h"
#include "Mobile/Viewer/Campionato/Enum/E_RIGA_CLASSIFICA.h"
#include "Utils/ReplyRow.h"
#include "Utils/Utils.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr std::size_t kWindowRows = 20;
std::vector<ReplyRow> rowsOf(const Variables& reply) {
    return reply[kNoRowsKey].present() ? std::vector<ReplyRow>() : listRows(reply);
}

/// The final ranking is ordered by the server, and its rows carry no registration date that counts.
std::vector<PlayerCampionato> playersOf(const Variables& reply, bool withDates) {
    using enum E_RIGA_CLASSIFICA;
    std::vector<PlayerCampionato> players;
    for (const ReplyRow& row : rowsOf(reply)) {
        players.emplace_back(row[E_NOME].text(), row[E_IDUSER].text(), row[E_POINTS].integer(),
                             row[E_POSITION].integer(), withDates ? row[E_DATE].text() : "");
    }
    return players;
}

bool ranksAbove(const PlayerCampionato& a, const PlayerCampionato& b) {
    if (a.points() != b.points())
        return a.points() > b.points();
    if (a.datenumber() != b.datenumber())
        return a.datenumber() < b.datenumber();
    // Lower case on both sides puts "bruno" between "Anna" and "Carla"; a plain comparison would
    // put the capitals first.
    return lowerCased(a.nome()) < lowerCased(b.nome());
}

} // namespace

std::vector<PlayerCampionato> partialRanking(const Variables& reply) {
    auto players = playersOf(reply, true);
    std::ranges::sort(players, ranksAbove);
    // The sorted order replaces the positions in the reply, and players with equal points still
    // get different numbers.
    int position = 0;
    for (PlayerCampionato& player : players)
        player.setPosition(++position);
    return players;
}

std::vector<PlayerCampionato> finalRanking(const Variables& reply) {
    auto players = playersOf(reply, false);
    std::ranges::sort(players, {}, &PlayerCampionato::position);
    return players;
}

std::optional<std::vector<MioRisultato>> pastResults(const Variables& reply) {
    using enum E_RIGA_CAMP_HISTORY;
    std::vector<MioRisultato> results;
    for (const ReplyRow& row : rowsOf(reply)) {
        const auto start = Utils::dateParser(row[E_START_DATE].text());
        // A row without a date has no place in this order, so the whole list is given up.
        if (!start)
            return std::nullopt;
        results.push_back({localDate(*start), row[E_POSITION].integer(), row[E_POINTS].integer()});
    }
    // As numbers, 20260612 is greater than 20251231 and comes first.
    std::ranges::sort(results, std::greater(), &MioRisultato::startdateNum);
    return results;
}

std::size_t indexOfPlayer(std::span<const PlayerCampionato> ranking, std::string_view iduser) {
    // The decrement follows the test, so the body sees size - 1 down to 0 and is skipped for an
    // empty ranking.
    for (std::size_t index = ranking.size(); index-- > 0;) {
        if (ranking[index].iduser() == iduser)
            return index;
    }
    return 0;
}

std::span<const PlayerCampionato> rowsAround(std::span<const PlayerCampionato> ranking, std::size_t index) {
    if (ranking.size() < kWindowRows)
        return ranking;
    // The minimum keeps the unsigned subtraction from wrapping: index 4 starts at row 0, index 50
    // at row 40. Of 55 rows, the latter leaves 15.
    const auto rest = ranking.subspan(index - std::min(index, kWindowRows / 2));
    return rest.first(std::min(rest.size(), kWindowRows));
}

} // namespace briscola
