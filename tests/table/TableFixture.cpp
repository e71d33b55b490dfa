/*
 * Sets up the table, its players and its listeners for the table tests. The usual order is to rig
 * the server, sit down, fill the seats and wait for the deal; sitDown keeps the seat data that
 * fillTable and seatPlayer read later. The listeners from openTable gather deals and exits, and an
 * exit also destroys the table.
 */
#include "TableFixture.h"

namespace briscola::test {

TableFixture::TableFixture() {
    world.signInDevice();
}

TableFixture::~TableFixture() {
    // An exit event has already destroyed and released the table in some tests.
    if (table)
        table->destroy();
}

void TableFixture::seatPlayer(Seat seat) {
    constexpr std::array kNames{"Bruno Neri", "Carla Verdi", "Dario Bianchi", "Elena Gallo"};
    _players[seat] = &world.addAccount(kNames.at(seat - 1));
    ASSERT_TRUE(playerAt(seat).quickMatch(_seats, _winScore));
    // The server hands out the seats, so players have to be seated in ascending order for this to
    // hold.
    ASSERT_EQ(playerAt(seat).seat(), seat);
}

void TableFixture::sitDown(int seats, Seat seat, int winScore) {
    // Set before anybody is seated, because seatPlayer asks for a match with these values.
    _seats = seats;
    _seat = seat;
    _winScore = winScore;
    for (Seat before = 1; before < seat; ++before)
        seatPlayer(before);
    const Tabevents descriptor = world.seatDevice(seats, winScore);
    _gameId = std::stoll(descriptor.gameid);
    openTable(descriptor);
}

void TableFixture::fillTable() {
    for (Seat seat = _seat + 1; seat <= _seats; ++seat)
        seatPlayer(seat);
}

void TableFixture::startGame(int seats, Seat seat, Seat leader, const std::vector<Team>& winners, int winScore) {
    // Comes before anybody sits down, since the deck can reach the table while seats are still
    // empty.
    world.server().random.rigGame(seats, leader, winners);
    sitDown(seats, seat, winScore);
    fillTable();
    ASSERT_TRUE(advanceUntil([this] { return !deals.empty(); }));
}

void TableFixture::openTable(const Tabevents& descriptor, std::shared_ptr<Campionato> campionato) {
    deals.clear();
    table = make<BriscolaMob>(*container, descriptor, std::move(campionato));
    table->addEventListener<Tabevents>(Tabevents::NEW_MATCH, listener,
                                       [this](const Tabevents& event) { deals.push_back(event); });
    for (const auto type : {Tabevents::EXIT_GAME_MOB, Tabevents::EXIT_GAME_CAMPIONATO}) {
        // After this has run, the table pointer is null, and a test may no longer call turnDevice
        // or use the table directly.
        table->addEventListener(type, listener, [this](const Event& event) {
            exits.push_back(event.type);
            table->destroy();
            table.reset();
        });
    }
}

void TableFixture::turnDevice() {
    rotate();
    // The table is told after the stage has turned, and the half second lets its new layout
    // settle.
    table->onStage_OrientationChange();
    advance(500ms);
}

void TableFixture::playUpToTrick(int trick) {
    // Trick 3 is reached when two own moves are sent and the turn is back. Moves are counted over
    // the whole game, hence the limit to the first hand.
    ASSERT_TRUE(driver.playUntil([&] { return network.count("INSERTMOVEGAME") == trick - 1 && driver.ownTurn(); }));
}

void TableFixture::openInfoPanel() {
    tap(*shown<ButtonOption>().at(0));
    ASSERT_TRUE(shows("Info Partita"));
}

bool TableFixture::waitFor(std::string_view text, Millis limit) {
    return advanceUntil([text] { return shows(text); }, limit);
}

std::vector<std::string> TableFixture::shownCodes() {
    std::vector<std::string> codes;
    for (const carta* card : shown<carta>()) {
        // A card lying face down has an empty nome, which is also how shownBacks tells them apart.
        if (!card->nome.empty())
            codes.push_back(card->nome);
    }
    return codes;
}

int TableFixture::shownBacks() {
    return static_cast<int>(shown<carta>().size() - shownCodes().size());
}

} // namespace briscola::test
