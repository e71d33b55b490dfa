#pragma once

#include <string>

namespace briscola {

/// One row of a championship ranking.
class PlayerCampionato {
public:
    PlayerCampionato(std::string nome, std::string iduser, int points, int position, const std::string& date);

    const std::string& nome() const { return _nome; }
    const std::string& iduser() const { return _iduser; }
    int points() const { return _points; }
    int position() const { return _position; }
    void setPosition(int position) { _position = position; }
    /// The registration, in milliseconds since 1970; 0 when the date is missing or unreadable.
    double datenumber() const { return _datenumber; }

private:
    std::string _nome;
    std::string _iduser;
    int _points;
    int _position;
    double _datenumber = 0;
};

} // namespace briscola
