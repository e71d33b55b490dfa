#pragma once

#include "Mobile/Viewer/Campionato/Viewer/RankingScreen.h"
#include "Mobile/Viewer/LightBox.h"

namespace briscola {

class CampionatoDettaglio;

/// The standings of the running championship. It fetches every participant, ranks them itself and shows up to twenty.
class CampionatoClassificaParz final : public RankingScreen {
public:
    /// Sends nothing.
    explicit CampionatoClassificaParz(CampionatoDettaglio& campdett);

    void caricaClassifica();
    void orientationChange();
    std::shared_ptr<Campionato> getCampionato() const override;

private:
    void _indietro() override;
    void _caricaVista() override { caricaClassifica(); }
    void _getClassificaCallback(const Variables& reply) override;
    void erroreIOFatal() override;

    CampionatoDettaglio& _campDett;
    Ptr<LightBox> _erroreDiRete;
};

} // namespace briscola
