#include "Mobile/Viewer/Campionato/Rankings.h"

#include "Mobile/Viewer/Campionato/Enum/E_RIGA_CAMP_HISTORY.h"
#include "Mobile/Viewer/Campionato/Enum/E_RIGA_CLASSIFICA.h"
#include "Utils/Utils.h"
#include "common/Text.h"

#include <algorithm>

namespace briscola {

namespace {

constexpr std::size_t kFewestFields = 3;
constexpr std::size_t kWindowRows = 20;

template <class Field>
struct Row {
    std::vector<std::string> fields;

    /// Absent beyond the end of the row.
    Value operator[](Field field) const {
        const auto index = static_cast<std::size_t>(field);
        return index < fields.size() ? Value(fields[index]) : Value();
    }
};

template <class Field>
std::vector<Row<Field>> rowsOf(const Variables& reply) {
    std::vector<Row<Field>> rows;
    if (reply[kNoRowsKey].present())
        return rows;
    for (const auto& [key, value] : reply) {
        if (auto fields = split(value.text(), ';'); fields.size() >= kFewestFields)
            rows.push_back({std::move(fields)});
    }
    return rows;
}

std::vector<PlayerCampionato> playersOf(const Variables& reply) {
    using enum E_RIGA_CLASSIFICA;
    std::vector<PlayerCampionato> players;
    for (const auto& row : rowsOf<E_RIGA_CLASSIFICA>(reply)) {
        players.emplace_back(row[E_NOME].text(), row[E_IDUSER].text(), row[E_POINTS].integer(),
                             row[E_POSITION].integer(), row[E_DATE].text());
    }
    return players;
}

/// Of UTF-8 text: the plain capitals, and the accented ones from "À" to "Þ", whose second byte does the same.
std::string lowerCased(std::string text) {
    constexpr int kCaseBit = 0x20;
    int previous = 0;
    for (char& letter : text) {
        const int byte = static_cast<unsigned char>(letter);
        const bool accented = std::exchange(previous, byte) == 0xC3 && byte <= 0x9E;
        if (accented || (byte >= 'A' && byte <= 'Z'))
            letter = static_cast<char>(byte | kCaseBit);
    }
    return text;
}

bool ranksAbove(const PlayerCampionato& a, const PlayerCampionato& b) {
    if (a.points() != b.points())
        return a.points() > b.points();
    if (a.datenumber() != b.datenumber())
        return a.datenumber() < b.datenumber();
    return lowerCased(a.nome()) < lowerCased(b.nome());
}

} // namespace

std::vector<PlayerCampionato> partialRanking(const Variables& reply) {
    auto players = playersOf(reply);
    std::ranges::sort(players, ranksAbove);
    int position = 0;
    for (PlayerCampionato& player : players)
        player.setPosition(++position);
    return players;
}

std::vector<PlayerCampionato> finalRanking(const Variables& reply) {
    auto players = playersOf(reply);
    std::ranges::sort(players, {}, &PlayerCampionato::position);
    return players;
}

std::optional<std::vector<MioRisultato>> pastResults(const Variables& reply) {
    using enum E_RIGA_CAMP_HISTORY;
    std::vector<MioRisultato> results;
    for (const auto& row : rowsOf<E_RIGA_CAMP_HISTORY>(reply)) {
        const auto start = Utils::dateParser(row[E_START_DATE].text());
        if (!start)
            return std::nullopt;
        results.push_back({localDate(*start), row[E_POSITION].integer(), row[E_POINTS].integer()});
    }
    std::ranges::sort(results, std::greater(), &MioRisultato::startdateNum);
    return results;
}

std::size_t indexOfPlayer(std::span<const PlayerCampionato> ranking, std::string_view iduser) {
    for (std::size_t index = ranking.size(); index-- > 0;) {
        if (ranking[index].iduser() == iduser)
            return index;
    }
    return 0;
}

std::span<const PlayerCampionato> rowsAround(std::span<const PlayerCampionato> ranking, std::size_t index) {
    if (ranking.size() < kWindowRows)
        return ranking;
    const auto rest = ranking.subspan(index - std::min(index, kWindowRows / 2));
    return rest.first(std::min(rest.size(), kWindowRows));
}

} // namespace briscola
