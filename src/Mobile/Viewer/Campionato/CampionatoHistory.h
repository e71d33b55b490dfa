#pragma once

#include "Mobile/Viewer/Campionato/Viewer/ListScreen.h"

namespace briscola {

class FormCampionato;

/// The Palmares: the player's results in past championships, newest first.
class CampionatoHistory final : public ListScreen {
public:
    /// Sends nothing.
    explicit CampionatoHistory(FormCampionato& formCamp);

    void caricaHistory();
    void orientationChange();
    std::shared_ptr<Campionato> getCampionato() const override;

private:
    void _indietro() override;
    void _getClassificaCallback(const Variables& reply) override;
    void _mettiMsgNessunaPart();

    FormCampionato& _formCamp;
    Ptr<TextField> txtMsgNessunaPart;
};

} // namespace briscola
