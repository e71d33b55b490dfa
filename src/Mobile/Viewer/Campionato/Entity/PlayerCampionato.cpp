/*
 * Builds a ranking row, turning the registration text into a number once, so that sorting compares
 * numbers and does not parse dates again.
 */
#include "Mobile/Viewer/Campionato/Entity/PlayerCampionato.h"

#include "Utils/Utils.h"

namespace briscola {

PlayerCampionato::PlayerCampionato(std::string nome, std::string iduser, int points, int position,
                                   const std::string& date)
    : _nome(std::move(nome)), _iduser(std::move(iduser)), _points(points), _position(position) {
    if (const auto registered = Utils::dateParser(date))
        _datenumber = static_cast<double>(registered->time_since_epoch().count());
}

} // namespace briscola
