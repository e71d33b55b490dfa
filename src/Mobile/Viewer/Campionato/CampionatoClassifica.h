#pragma once

#include "Mobile/Viewer/Campionato/CampionatoOwner.h"
#include "Mobile/Viewer/Campionato/Viewer/RankingScreen.h"
#include "Mobile/Viewer/LightBox.h"

namespace briscola {

/// The official ranking of the championship that has just ended, as the server ranks it.
class CampionatoClassifica final : public RankingScreen {
public:
    /// Opens under a box that says what this ranking is, and sends nothing.
    CampionatoClassifica(CampionatoOwner& mobmain, std::shared_ptr<Campionato> myCamp);

    /// Asks for the rows around the player, or else for the top rows.
    void caricaClassifica(bool miapos);
    /// Starts afresh for another championship; for the same one, everything stays as it was left.
    void aggiornaSeNecessario(const Campionato& myCamp);
    void orientationChange();
    std::shared_ptr<Campionato> getCampionato() const override { return _campionato; }

private:
    void _indietro() override { _mobmain.chiudiClassificaCampionato(); }
    void _caricaVista() override { caricaClassifica(isMiaPos()); }
    void _getClassificaCallback(const Variables& reply) override;
    void _mettiPopupInformativo();

    CampionatoOwner& _mobmain;
    std::shared_ptr<Campionato> _campionato;
    /// Of the championship shown, which may be a later one than `_campionato`.
    double _idCamp;
    Ptr<LightBox> _popupInformativo;
};

} // namespace briscola
