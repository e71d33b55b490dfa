/*
 * Walks the app through scripted visits for fuzzing: the walks launch it, tap buttons by their
 * Italian texts and let virtual time pass between taps. They share a few helpers: start gets past
 * sign-in, choose taps the texts it finds, and sitAtFullTable fills a table with scripted players.
 * Random choices come from one shared Mutator, so the order in which it is asked shapes the walk.
 * The scripted players stay in _others, where later steps make them talk or quit, and _winScore
 * has to be set before anyone asks for a seat.
 */
#include "Tourist.h"

#include "Campaign.h"
#include "Mobile/Viewer/CreateGame/formCreateGameMob.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/Home/MobMain.h"
#include "Platform/Controls/DataGrid.h"
#include "Platform/Display/ImageLoader.h"
#include "Utils/PubSettings.h"
#include "support/device/SignIn.h"
#include "support/fixtures/StandInPage.h"
#include "support/world/Ladder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace briscola::fuzz {

using namespace std::chrono_literals;

Tourist::Tourist(Mutator& chance) : _chance(chance) {
    constexpr std::array kPlatforms{"DSK", "AND", "IOS"};
    _options = {.stageWidth = 480, .stageHeight = 800, .platform = _chance.pick(kPlatforms)};
    // The championship's window is open.
    clock.setNow(fromLocalDate({2024, 3, 6, 13, 5}));
    beat();
}

void Tourist::returnWithAnAccount() {
    start();
    repaint();
    start();
    // The user record is asked for again after a day.
    clock.setNow(now() + 25h);
    advance(61min);
}

void Tourist::comeAsAGuest() {
    start(/*asGuest=*/true);
    seatOthers(1, 2);
    askForSeat(2);
    playFor(5s);
    back();
    choose({"Si"});
}

void Tourist::returnToADamagedProfile() {
    start();
    comeAsAGuest();
    start();
    using Files = std::filesystem::directory_iterator;
    // A directory iterator gives files in no fixed order. The set sorts the paths, so that the
    // same draws from _chance spoil the same files, and it is complete before the first file is
    // rewritten.
    for (const auto& path : std::set<std::filesystem::path>(Files(runtime().options().profileDirectory), Files())) {
        std::string stored;
        // The stream extraction reads up to the first white space, and the temporary closes the
        // file before the next line truncates it. Text that does not parse is replaced by a form
        // made from empty Variables.
        std::ifstream(path) >> stored;
        std::ofstream(path) << _chance.form(Variables::parse(stored).value_or(Variables()));
    }
    _chance.oneIn(2) ? start() : comeAsAGuest();
}

void Tourist::openATable() {
    start();
    askForSeat(_chance.oneIn(2) ? 2 : 4);
    advance(3s);
    repaint();
    choose({"Lascia Partita"});
}

void Tourist::joinAGame() {
    sitAtFullTable(_chance.oneIn(2) ? 2 : 4);
    playFor(15s);
}

void Tourist::playAGame() {
    // This comes before sitAtFullTable because seatOthers and askForSeat both read _winScore; set
    // between them, it would send the players to ask for different games.
    _winScore = _chance.oneIn(2) ? 1 : 2;
    sitAtFullTable(_chance.oneIn(2) ? 2 : 4);
    playFor(8s);
    // A tap anywhere closes the table's menu, and the panel behind a player's picture.
    const auto glanceAt = [this](const auto& candidates) {
        if (candidates.empty())
            return;
        tap(*candidates.front());
        advance(300ms);
        repaint();
        tap(Point{1, 400});
    };
    glanceAt(shown<ButtonOption>());
    auto pictures = shown<ImageLoader>();
    std::ranges::reverse(pictures);
    glanceAt(pictures);
    playFor(4min);
}

void Tourist::claimAWin() {
    sitAtFullTable(2);
    _others.front()->abandon();
    playFor(35s);
}

void Tourist::chat() {
    sitAtFullTable(4);
    for (players::ScriptedPlayer* other : _others) {
        other->say("No");
        playFor(4s);
        repaint();
    }
}

void Tourist::readLadders() {
    const auto ids = test::fillLadders(world, 4);
    start();
    pubSettings().friendlist = ids.front() + "," + ids.back();
    choose({"Classifica", "Mensile", "Generale"});
    repaint();
    // A name opens a profile, and the last column the votes.
    for (const double across : {0.4, 0.9}) {
        // The grid is looked up anew on each pass, since the first tap may have opened something
        // else. On a grid 400 wide at x = 40, the two taps land at x = 200 and x = 400, 20 below
        // the header.
        if (const auto grids = shown<DataGrid>(); !grids.empty()) {
            const Rect grid = grids.front()->stageBounds();
            tap({grid.x + across * grid.width, grid.y + DataGrid::kHeaderHeight + 20});
        }
    }
    advance(1s);
    lookAround();
    choose({"Classifica", "Tutti", "Primi 20", "Settimanale"});
}

void Tourist::buyGloves() {
    start();
    if (!homeExists())
        return;
    // The server's player and the app's own number are raised separately. max leaves the app's
    // number alone if it is already above 5000.
    world.server().editPlayer(pubSettings().pid, [](server::Player& player) { player.coins = 5000; });
    pubSettings().numCredits = std::max(pubSettings().numCredits, 5000);
    // The home screen never shows the form that leads to the shop.
    const auto form = make<formCreateGameMob>(*stage().add<Sprite>(), home());
    test::StandInPage page;
    page.report("videoReady", {"u1"});
    choose({" rimanenti", "Acquista", "Ok", "Oppure ottieni gratis", "Guarda il Video"});
    advance(1min);
}

void Tourist::enterTheChampionship() {
    openChampionship();
    repaint();
    choose({"Classifica parziale", "Primi 20"});
    lookAround();
    choose({"Gioca Subito", "Lascia Partita"});
    advance(2min);
}

void Tourist::playInTheChampionship() {
    openChampionship();
    // This player left the championship in openChampionship, so it has to ask for a match again
    // before the app can meet it.
    _others.front()->championshipMatch();
    choose({"Gioca Subito"});
    playFor(5s);
    _others.front()->abandon();
    playFor(35s);
    choose({"Torna al menù Campionato"});
}

void Tourist::readTheFinalRanking() {
    openChampionship();
    back();
    back();
    clock.setNow(now() + 3 * 24h);
    choose({"Campionato", "Chiudi", "Primi 20"});
    lookAround();
    clock.setNow(now() + 24h);
    choose({"Campionato", "Palmares"});
}

void Tourist::lookAround() {
    repaint();
    rotate();
    advance(1500ms);
    repaint();
    back();
}

/// Virtual time stands still while the app works, so the beats stop when it stalls.
void Tourist::beat() {
    noteProgress();
    clock.schedule(100ms, _beats.lifetime(), [this] { beat(); });
}

void Tourist::start(bool asGuest) {
    launch(_options);
    advance(3s);
    if (asGuest && test::signInPanelShown()) {
        test::cancelSignIn(*this);
        choose({"Riprova"});
    }
    // A guest who cancelled the panel above arrives here too. The account button may bring the
    // panel up, which is why it is looked for once more a second later.
    if (shows("oppure") && !test::signInPanelShown())
        asGuest ? tapGuestButton() : tapAccountButton();
    advance(1s);
    if (test::signInPanelShown())
        type("Anna Rossi\n");
    advance(3s);
    choose({"Vai al Gioco"});
}

void Tourist::choose(std::initializer_list<std::string_view> texts) {
    // Each text is looked for only when its turn comes, so a list can name buttons that appear
    // after an earlier tap. The 300 ms pass even when a text is missing.
    for (const std::string_view text : texts) {
        if (shows(text))
            tapText(text);
        advance(300ms);
    }
}

void Tourist::back() {
    pressBack();
    advance(300ms);
}

void Tourist::askForSeat(int seats) {
    choose({seats == 2 ? "Gioca 1v1" : "Gioca 2v2", _winScore == 1 ? "Veloce" : "2 su 3", "Gioca Subito"});
}

void Tourist::seatOthers(int count, int seats) {
    for (int other = 0; other < count; ++other) {
        // The vector keeps plain pointers to accounts that live in world. The empty pauses let
        // these players act without thinking time, so more of a game fits into the span given to
        // playFor.
        _others.push_back(&world.addAccount("Bruno Neri", {.thinking = {}, .trickPause = {}}));
        _others.back()->quickMatch(seats, _winScore);
    }
}

void Tourist::sitAtFullTable(int seats) {
    // Some of the others ask for a seat before the app and the rest after it, which varies the
    // place the app gets. With four seats and one player earlier, 4 - 1 - 1 = 2 follow, three
    // others in all.
    const int earlier = static_cast<int>(_chance.below(seats));
    start();
    seatOthers(earlier, seats);
    askForSeat(seats);
    seatOthers(seats - 1 - earlier, seats);
}

void Tourist::playFor(Millis span) {
    _table.playUntil(test::TableDriver::showsEndScreen, span);
}

void Tourist::openChampionship() {
    _others.push_back(&world.addAccount("Bruno Neri"));
    _others.back()->championshipMatch();
    _others.back()->leave();
    start();
    choose({"Campionato", "Entra"});
}

} // namespace briscola::fuzz
