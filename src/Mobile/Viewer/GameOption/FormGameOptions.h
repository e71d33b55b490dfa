#pragma once

#include "Mobile/Enum/E_VAR_WS.h"
#include "Mobile/Viewer/GameOption/ButtonOption.h"
#include "Mobile/Viewer/GameOption/OptionsLayout.h"

#include <array>

namespace briscola {

class MobMain;

/// The screen before a quick match: the game's length, the deck, the challenge glove, and "Gioca Subito".
class FormGameOptions : public Sprite {
public:
    explicit FormGameOptions(MobMain& mobMain);

    /// Opens the screen for 1 vs 1 (type 1) or 2 vs 2 (type 2), with the glove staked if the player has one.
    void show(int tipopartita);
    /// Builds everything anew for the stage's size. The choices stay.
    void OrientationChange();

private:
    void _mettiTitolo(const OptionsLayout& layout);
    void _mettiDurate(const OptionsLayout& layout);
    void _mettiMazzo(const OptionsLayout& layout);
    void _mettiGuanto(const OptionsLayout& layout);
    void _mettiGiocaSubito(const Rect& place);
    Ptr<ButtonOption> _mettiOpzione(const Rect& place, const std::string& label, Callback onTap);
    Ptr<Quorvali_TextField> _mettiNota(const OptionsLayout& layout, const Rect& option, int fontSize);

    void _scegliDurata(int winScore);
    void _cambiaMazzo();
    void _mostraMazzo();
    void _onGuantoClick();
    void _scegliGuanto(bool staked);
    void _muoviGiocatoriOnline();
    void _posizionaTestiGiocaSubito();

    MobMain& _mobMain;
    int _tipopartita = 1;
    E_VAR_WS _punteggio;
    bool _btnGiuantoSiEnable = true;

    Ptr<Quorvali_TextField> _txtTitolo;
    /// "Veloce", "2 su 3" and "3 su 5".
    std::array<Ptr<ButtonOption>, 3> _btnDurate;
    Ptr<ButtonOption> _btnSceltaMazzo;
    Ptr<Quorvali_TextField> _txtTipoMAzzo;
    Ptr<ButtonOption> _btnGuantoSi;
    Ptr<Sprite> _notificaGuanto;
    Ptr<Quorvali_TextField> _txtGuantiDisp;
    Ptr<Quorvali_TextField> _txtPuntiVittoria;
    Ptr<Sprite> _btnGiocaSubito;
    double _h_btn_giocaSubito = 0;
    Ptr<Quorvali_TextField> _txtGiocaSubito;
    Ptr<Quorvali_TextField> _txtGiocOnline;
};

} // namespace briscola
