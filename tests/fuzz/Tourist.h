#pragma once

#include "Mutator.h"
#include "support/device/TableDriver.h"
#include "support/world/App.h"

namespace briscola::fuzz {

/// Walks through one part of the real app. Spoilt replies may have changed the road, so it passes over any step that
/// the screen does not offer.
class Tourist : public test::App {
public:
    /// `chance` picks the platform, the seats and the like.
    explicit Tourist(Mutator& chance);

    void returnWithAnAccount();
    void comeAsAGuest();
    /// Spoils the stores of an earlier run.
    void returnToADamagedProfile();
    void openATable();
    void joinAGame();
    void playAGame();
    void claimAWin();
    void chat();
    void readLadders();
    void buyGloves();
    void enterTheChampionship();
    void playInTheChampionship();
    void readTheFinalRanking();

    /// Paints whatever is on the screen, in both orientations, and goes back from it.
    void lookAround();

private:
    void beat();
    void start(bool asGuest = false);
    void choose(std::initializer_list<std::string_view> texts);
    void back();
    void askForSeat(int seats);
    void seatOthers(int count, int seats);
    void sitAtFullTable(int seats);
    void playFor(Millis span);
    void openChampionship();

    Mutator& _chance;
    LaunchOptions _options;
    int _winScore = 1;
    test::TableDriver _table{*this};
    std::vector<players::ScriptedPlayer*> _others;
    Object _beats;
};

} // namespace briscola::fuzz
