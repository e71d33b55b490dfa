/*
 * Fills the Palmares: caricaHistory sends the request, and _getClassificaCallback turns a reply
 * into rows or into an invitation to play. The constructor runs orientationChange, so the message
 * field exists before a reply can need it.
 */
#include "Mobile/Viewer/Campionato/CampionatoHistory.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Campionato/FormCampionato.h"
#include "Mobile/Viewer/Campionato/Rankings.h"
#include "Mobile/Viewer/Campionato/Viewer/BoxHistory.h"
#include "Platform/Controls/ScrollPane.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kContentHeight = 4000;
constexpr double kFirstRowTop = 5;
constexpr double kMessageGap = 20;

} // namespace

CampionatoHistory::CampionatoHistory(FormCampionato& formCamp)
    : ListScreen(kContentHeight, kFirstRowTop), _formCamp(formCamp) {
    orientationChange();
}

void CampionatoHistory::caricaHistory() {
    _carica(ServerRequest::procedure("getMyHistory"));
}

void CampionatoHistory::orientationChange() {
    _mettiSfondo({.title = "Palmares",
                  .fontSize = Utils::getFontSizeMedium(),
                  .backAction = "indietro_da_palmares",
                  .infoAction = "info_da_palmares"});
    _mettiLista(barHeight(), {"Data", "Posizione", BoxHistory::positionLeft()});
    _mettiMsgNessunaPart();
}

std::shared_ptr<Campionato> CampionatoHistory::getCampionato() const {
    return _formCamp.getCampionato();
}

void CampionatoHistory::_indietro() {
    _formCamp.chiudiCampionatiHistory();
}

void CampionatoHistory::_getClassificaCallback(const Variables& reply) {
    // Under this key, 0 or "norow" means an empty history and shows the message; another value
    // leaves the message as it was.
    if (const Value& noRows = reply[kNoRowsKey]; noRows.present()) {
        if (noRows.real() == 0 || noRows == "norow")
            txtMsgNessunaPart->setVisible(true);
    } else {
        // When a start date cannot be read there are no results at all, and this method changes
        // nothing rather than show part of a history.
        auto results = pastResults(reply);
        if (!results)
            return;
        // Read before the next line moves the rows out of results.
        txtMsgNessunaPart->setVisible(results->empty());
        _mettiRighe<BoxHistory>(*std::move(results), 0);
        return;
    }
    pane().scrollTo(0);
}

void CampionatoHistory::_mettiMsgNessunaPart() {
    // Remembered before the old field goes, so that a rotation does not hide a message that is up.
    // On the first run there is no field yet, and the message starts hidden.
    const bool wasVisible = txtMsgNessunaPart && txtMsgNessunaPart->visible();
    discard(txtMsgNessunaPart);
    txtMsgNessunaPart = backdropLayer().add<Quorvali_TextField>(ListRow::getW(), pane().height(),
                                                                Utils::getFontSizeBig(), kWhite, Align::Justify);
    txtMsgNessunaPart->setText("Partecipa ai campionati settimanali! In questa sezione potrai rivedere i tuoi "
                               "risultati. Ricorda inoltre che i punti ottenuti saranno validi anche per la classifica "
                               "generale!");
    // With a stage height of 1000 and a header of 40, the last term is 960 / 12 = 80, so the text
    // starts 100 below the bar.
    txtMsgNessunaPart->moveTo(ListRow::kMargin,
                              barHeight() + kMessageGap + (mobSettings().stageH - PubSettings::altezzaHeader) / 12);
    txtMsgNessunaPart->setVisible(wasVisible);
}

} // namespace briscola
