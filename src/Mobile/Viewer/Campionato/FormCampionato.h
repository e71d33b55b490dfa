#pragma once

#include "Media/SilentLoop.h"
#include "Mobile/Viewer/Campionato/CampionatoOwner.h"
#include "Mobile/Viewer/Campionato/Viewer/CampionatoScreen.h"
#include "Mobile/Viewer/LightBox.h"
#include "Platform/Clock.h"
#include "Utils/ServerRequest.h"

namespace briscola {

class BriscolaMob;
class CampionatoDettaglio;
class CampionatoHistory;
struct Tabevents;

/// The championship's home screen. It owns the detail screen, the Palmares and the table of each championship game, and
/// watches for the championship's end.
class FormCampionato final : public CampionatoScreen {
public:
    /// `campionato` is null while none is running.
    FormCampionato(CampionatoOwner& mobmain, std::shared_ptr<Campionato> campionato);

    /// The screen is being shown again.
    void aggiornaCampionato(std::shared_ptr<Campionato> campionato);
    void OrientationChange();
    std::shared_ptr<Campionato> getCampionato() const override { return _campionato; }

    // The ways back from the screens that lie over this one.
    void chiudiDettaglioCamp();
    void chiudiCampionatiHistory();
    void chiudiCampionatoLadderRun();
    void chiediAbbandonoGameCamp();

    /// Asks for the player's standing. In the background it only updates the detail screen, and does not open it.
    void backgroundEntraCamp(bool isBackGround);
    /// Opens the table of a game in which the server has seated the player.
    void gameCampionatoCreated(const Tabevents& te);

private:
    void _indietro() override { _mobmain.chiudiFormCampionato(); }

    /// Gives where the text ends.
    double _mettiInfoCamp(double margin);
    void _mettiBottoni(const Rect& first, double margin);

    void _entra();
    void _aggiornaDettaglio(const Reply& reply);
    void _apriPalmares();
    void _controllaTerminato();
    void _esciDallaPartita();

    CampionatoOwner& _mobmain;
    std::shared_ptr<Campionato> _campionato;
    int _fontSize;
    /// The request of a tap on "Entra" is in flight.
    bool _runningEntraCamp = false;
    Timer _timerCampTerminato;
    SilentLoop _backSound;

    Ptr<LightBox> _attesa;
    Ptr<CampionatoDettaglio> _dettaglioCamp;
    Ptr<CampionatoHistory> _palmares;
    Ptr<BriscolaMob> _partitaCamp;
};

} // namespace briscola
