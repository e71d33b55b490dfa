/*
 * Records which screens the simulated runs have displayed. look() compares the classes of the
 * displayed objects with a fixed table of landmarks and puts the names it recognizes into the
 * run's set. Coverage adds each such set to a tally per name, which print() lists in name order.
 * The names are views of the table's literals, so sets and tallies need no copies.
 */
#include "Coverage.h"

#include "Mobile/Chat/ChatMsgSelector.h"
#include "Mobile/Chat/ChatMsgSpr.h"
#include "Mobile/MobUtils/Store/StorePrompt.h"
#include "Mobile/Viewer/Campionato/CampionatoClassifica.h"
#include "Mobile/Viewer/Campionato/CampionatoClassificaParz.h"
#include "Mobile/Viewer/Campionato/CampionatoDettaglio.h"
#include "Mobile/Viewer/Campionato/CampionatoHistory.h"
#include "Mobile/Viewer/Campionato/FormCampionato.h"
#include "Mobile/Viewer/Campionato/Viewer/BoxHistory.h"
#include "Mobile/Viewer/Campionato/Viewer/PopupInfoCamp.h"
#include "Mobile/Viewer/GameOption/FormGameOptions.h"
#include "Mobile/Viewer/Home/PlayerBar.h"
#include "Mobile/Viewer/Ladder/LadderTopRow.h"
#include "Mobile/Viewer/Start/SignInChoice.h"
#include "Mobile/Viewer/Table/Badges/giocatoreSpritePopup.h"
#include "Mobile/Viewer/Table/Overlays/FormWaitUsers.h"
#include "Mobile/Viewer/Table/Overlays/sprCarteCompagnoMob.h"
#include "Mobile/Viewer/Table/Overlays/sprMostraInfoGameMob.h"
#include "Mobile/Viewer/Table/Overlays/sprVittoriaTavolinoMob.h"
#include "Mobile/Viewer/Table/TableCards.h"
#include "Platform/SignIn/SignInPanel.h"
#include "Utils/PubSettings.h"
#include "Viewer/sprpartitaterminata2v2_v2.h"
#include "Viewer/sprpartitaterminata_v2.h"
#include "support/world/App.h"

#include <cstdio>
#include <typeindex>

namespace briscola::simulation {

namespace {

using test::App;

/// A screen is known by the class of one of its parts and, where screens share that, by a further sign.
struct Landmark {
    // The key in Sights and in the tally, so it must be unique and outlive both, as a literal
    // does.
    std::string_view name;
    // Matched exactly: an object of a derived class does not count.
    std::type_index type;
    bool (*sign)() = [] { return true; };
};

// The tables share TableCards. The screen tells a quick table from a championship one, and gtype
// tells the quick ones apart.
bool atQuickTable(int gameType) {
    return App::screen() == E_TAB::E_CAMPO_GIOCO && pubSettings().gtype == gameType;
}

const std::vector<Landmark>& landmarks() {
    // Entries with the same class need signs that tell them apart, as the two StorePrompt ones
    // have. The order does not matter, since a match does not end the search.
    static const std::vector<Landmark> all{
        {"start: sign-in choice", typeid(SignInChoice)},
        {"start: sign-in panel", typeid(SignInPanel)},
        {"home", typeid(PlayerBar)},
        {"home: exit question", typeid(LightBox), [] { return App::screen() == E_TAB::E_MAIN_EXIT; }},
        {"home: upgrade prompt", typeid(StorePrompt), [] { return App::shows("nuova versione"); }},
        {"home: rating prompt", typeid(StorePrompt), [] { return App::shows("recensione"); }},
        {"options", typeid(FormGameOptions)},
        {"table: waiting", typeid(FormWaitUsers)},
        {"table: 1 vs 1", typeid(TableCards), [] { return atQuickTable(1); }},
        {"table: 2 vs 2", typeid(TableCards), [] { return atQuickTable(2); }},
        {"table: championship", typeid(TableCards), [] { return App::screen() == E_TAB::E_CAMPO_GIOCO_CAMP; }},
        {"table: info panel", typeid(sprMostraInfoGameMob)},
        {"table: player pop-up", typeid(giocatoreSpritePopup)},
        {"table: partner's cards", typeid(sprCarteCompagnoMob)},
        {"table: forfeit box", typeid(sprVittoriaTavolinoMob)},
        {"table: chat phrases", typeid(ChatMsgSelector)},
        {"table: chat bubble", typeid(ChatMsgSpr)},
        {"table: end of 1 vs 1", typeid(sprpartitaterminata_v2)},
        {"table: end of 2 vs 2", typeid(sprpartitaterminata2v2_v2)},
        {"ladders", typeid(LadderTopRow)},
        {"championship", typeid(FormCampionato)},
        {"championship: detail", typeid(CampionatoDettaglio)},
        {"championship: rules", typeid(PopupInfoCamp)},
        {"championship: partial ranking", typeid(CampionatoClassificaParz)},
        {"championship: final ranking", typeid(CampionatoClassifica)},
        {"championship: Palmares", typeid(CampionatoHistory)},
        {"championship: Palmares with rows", typeid(BoxHistory)},
    };
    return all;
}

} // namespace

void look(Sights& sights) {
    // Many objects share a class, so the classes are gathered first and each is compared with the
    // table once.
    std::set<const std::type_info*> types;
    for (const DisplayObject* object : App::shown<DisplayObject>())
        types.insert(&typeid(*object));
    for (const std::type_info* type : types) {
        for (const Landmark& landmark : landmarks()) {
            // The sign comes last, as it may have to search the texts on the screen. A name
            // already in the set is not tested again.
            if (landmark.type == *type && !sights.contains(landmark.name) && landmark.sign())
                sights.insert(landmark.name);
        }
    }
}

Coverage::Coverage() {
    // Starting at 0 keeps a screen that no run reached in the printout.
    for (const Landmark& landmark : landmarks())
        _runs[landmark.name] = 0;
}

void Coverage::add(const Sights& sights) {
    // A set holds a name once, so a screen seen often in one run still adds 1.
    for (const std::string_view name : sights)
        ++_runs[name];
}

void Coverage::print() const {
    std::printf("Runs that showed each screen while the faults lasted:\n");
    // A string_view need not end in a null character, which %s requires, hence the temporary
    // string.
    for (const auto& [name, runs] : _runs)
        std::printf("  %-34s %5d\n", std::string(name).c_str(), runs);
}

} // namespace briscola::simulation
