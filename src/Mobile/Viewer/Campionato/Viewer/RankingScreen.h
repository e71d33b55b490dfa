#pragma once

#include "Mobile/Viewer/Campionato/Entity/PlayerCampionato.h"
#include "Mobile/Viewer/Campionato/Viewer/ListScreen.h"

#include <vector>

namespace briscola {

/// A list of players with two views, "Mia posizione" and "Primi 20", and a button for each.
class RankingScreen : public ListScreen {
protected:
    RankingScreen();

    /// Lays the whole screen out for the current stage size.
    void _mettiClassifica(const TitleBar& bar);

    bool isMiaPos() const { return _isMiaPos; }
    // Each chooses its view and loads it, even if it is the one shown.
    void _onMiapos() { _scegliVista(true); }
    void _primi20Click() { _scegliVista(false); }
    virtual void _caricaVista() = 0;
    /// Fills the list and scrolls it as the view asks.
    void _mostraGiocatori(std::vector<PlayerCampionato> players);

private:
    void _mettiBottoniMenuClassifica(double top);
    void _aggiornaBottoni();
    void _scegliVista(bool miaPos);

    bool _isMiaPos = true;
    Ptr<ButtonOption> _btnMiaPos;
    Ptr<ButtonOption> _btnPrimi20;
};

} // namespace briscola
