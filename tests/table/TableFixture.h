#pragma once

#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSprMob.h"
#include "Mobile/Viewer/Table/BriscolaMob.h"
#include "support/device/TableDriver.h"
#include "support/fixtures/ScreenTest.h"
#include "support/world/World.h"

#include <gmock/gmock.h>

namespace briscola::test {

/// The real table against the real server and scripted players. The fixture owns the table as the app's screens do.
class TableFixture : public ScreenTest {
protected:
    static constexpr int kStartingPoints = 1300;

    TableFixture();
    ~TableFixture() override;

    /// Seats the device and everybody before it, and opens the table.
    void sitDown(int seats, Seat seat, int winScore = 1);
    void fillTable();
    /// Both, up to the first deal. The hands go to `winners` in turn if everybody plays the first card.
    void startGame(int seats, Seat seat, Seat leader, const std::vector<Team>& winners = {1}, int winScore = 1);
    void openTable(const Tabevents& descriptor, std::shared_ptr<Campionato> campionato = nullptr);
    /// Rotates the device and waits for the table to follow.
    void turnDevice();
    /// Up to the own turn in that trick, counted from 1, of the first hand.
    void playUpToTrick(int trick);
    void openInfoPanel();

    bool waitFor(std::string_view text, Millis limit = 2min);
    players::ScriptedPlayer& playerAt(Seat seat) { return *_players.at(seat); }
    server::Game storedGame() { return world.server().game(_gameId); }
    static int ladderPoints() { return std::stoi(pubSettings().mieiPunti); }
    /// By relative seat.
    static giocatoreSprMob& badge(int seat) { return *shown<giocatoreSprMob>().at(seat); }
    /// Of the cards that lie face up.
    static std::vector<std::string> shownCodes();
    static int shownBacks();

    World world{*this};
    TableDriver driver{*this};
    Ptr<Sprite> container = stage().add<Sprite>();
    Ptr<BriscolaMob> table;
    std::vector<Tabevents> deals;
    std::vector<std::string> exits;

private:
    void seatPlayer(Seat seat);

    int _seats = 0;
    Seat _seat = 0;
    int _winScore = 0;
    server::GameId _gameId = 0;
    std::map<Seat, players::ScriptedPlayer*> _players;
};

} // namespace briscola::test
