/*
 * Picks, for the screen that is open, the call on MobMain or its mymainsitoMob that backs out of
 * it, and returns it as a function to run later.
 */
#include "Mobile/Viewer/Home/BackAction.h"

#include "Mobile/Viewer/Home/MobMain.h"
#include "Mobile/Viewer/Home/mainsitoMob.h"

namespace briscola {

// The result is null for a screen without a case of its own, so it must be tested before it is
// called.
BackAction backActionOn(E_TAB screen) {
    switch (screen) {
    case E_TAB::E_CLASSIFICA:
        return [](MobMain& home) {
            // mymainsitoMob is looked up when the action runs, not when it is chosen.
            home.mymainsitoMob->exitLadderMobAll();
            home.mymainsitoMob->exitLadderMob();
        };
    case E_TAB::E_CAMPO_GIOCO:
        return [](MobMain& home) { home._chiediAbbandonoGame(); };
    case E_TAB::E_OPZIONI_PARTITA:
        return [](MobMain& home) { home.chiudiFormOpzioniGame(false); };
    case E_TAB::E_CAMPIONATO_DETT:
        return [](MobMain& home) { home._chiudiFormDettCampionato(); };
    case E_TAB::E_CAMPIONATO_HP:
        return [](MobMain& home) { home.chiudiFormCampionato(); };
    case E_TAB::E_CAMPO_GIOCO_CAMP:
        return [](MobMain& home) { home.chiediAbbandonoGameCamp(); };
    case E_TAB::E_CAMPIONATO_LADDER:
        return [](MobMain& home) { home.chiudiClassificaCampionato(); };
    case E_TAB::E_CAMPIONATO_LADDER_RUN:
        return [](MobMain& home) { home.chiudiCampionatoLadderRun(); };
    case E_TAB::E_CAMPIONATO_HISTORY:
        return [](MobMain& home) { home.chiudiCampionatoHistory(); };
    default:
        return nullptr;
    }
}

} // namespace briscola
