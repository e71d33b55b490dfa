#pragma once

#include "Mobile/Viewer/Campionato/Viewer/CampionatoScreen.h"
#include "Mobile/Viewer/LightBox.h"
#include "Platform/Clock.h"
#include "Utils/ServerRequest.h"

namespace briscola {

class CampionatoClassificaParz;
class FormCampionato;

/// The player's standing in the running championship, with the buttons that ask for a game and open the partial
/// ranking. The server decides whether a game may start; this screen shows its verdict.
class CampionatoDettaglio final : public CampionatoScreen {
public:
    struct Standing {
        int points = 0;
        /// Games played.
        int numgames = 0;
        /// Participants.
        int numg = 0;
    };

    CampionatoDettaglio(FormCampionato& formCampFhater, std::shared_ptr<Campionato> campionato, Standing standing);

    void aggiornaCampionato(std::shared_ptr<Campionato> mycampionato, Standing standing);
    /// Shows the standing as it is with a record that has ended.
    void setTerminato(std::shared_ptr<Campionato> mycampionato);
    /// While the controls are off, a cover hides the whole screen.
    void abilitacontrolli(bool abilita);
    void _setLabelPoints(int points);
    /// Changes the label only, not the count that the next layout shows.
    void _setLabelPartiteRimanenti(int games);
    void OrientationChange();
    void chiudiClassificaCampionatoParziale();
    std::shared_ptr<Campionato> getCampionato() const override { return _campionato; }

private:
    void _indietro() override;

    /// Gives where the last line ends.
    double _mettiTesti(double margin);
    void _mettiGiocaSubito(const Rect& place);
    void _mettiBottoneClassifica(const Rect& place);
    void _mettiCopertura();
    void _aggiornaTesti();
    void _setLabel(TextField& label, const std::string& text) const;
    /// Has no effect once the championship has ended, when the button stays dimmed.
    void _premiGiocaSubito(bool pressed);
    void _apriClassificaParziale();

    // The request for a game: CampionatoDettaglioPlay.cpp.
    void _giocaSubito();
    void _onRisposta(const Reply& reply);
    void _apriPartita(const Value& gameId, const Value& seat, const Value& dbUrl, const Value& slot);
    void _mettiErroreDiRete();

    FormCampionato& _formCampFhater;
    std::shared_ptr<Campionato> _campionato;
    Standing _standing;
    /// A request for a game is in flight.
    bool _alredyClicked = false;

    Ptr<TextField> _txtPunti;
    Ptr<TextField> _txtPartite;
    Ptr<TextField> _txtPartecipanti;
    Ptr<TextField> _txtFine;
    Ptr<Sprite> _btnGiocaSubito;
    Ptr<Sprite> _copertura;
    /// The wait for a game, or the reason why there is none: one follows the other.
    Ptr<LightBox> _dialog;
    Timer _timerAttesa;
    Ptr<CampionatoClassificaParz> _classificaParz;
};

} // namespace briscola
