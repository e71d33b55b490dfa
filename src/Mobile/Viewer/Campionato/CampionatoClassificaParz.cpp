/*
 * Requests the partial ladder, ranks the reply on the device and shows a section of it. The
 * request is the same for both views; isMiaPos matters only when the reply comes in and the rows
 * are picked. The way back leads through the CampionatoDettaglio that owns the screen, which must
 * outlive it.
 */
#include "Mobile/Viewer/Campionato/CampionatoClassificaParz.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/Viewer/Campionato/CampionatoDettaglio.h"
#include "Mobile/Viewer/Campionato/Rankings.h"
#include "Mobile/Viewer/Campionato/Viewer/Notice.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

CampionatoClassificaParz::CampionatoClassificaParz(CampionatoDettaglio& campdett) : _campDett(campdett) {
    orientationChange();
}

void CampionatoClassificaParz::caricaClassifica() {
    _carica(ServerRequest::procedure("getladderCampionatoParziale"));
}

void CampionatoClassificaParz::orientationChange() {
    _mettiClassifica({.title = "Classifica Parziale",
                      .fontSize = Utils::getFontSizeMedium(),
                      .backAction = "indietro_da_class_parziale",
                      .infoAction = "info_da_class_parziale",
                      .opaque = true});
    discard(_erroreDiRete);
}

std::shared_ptr<Campionato> CampionatoClassificaParz::getCampionato() const {
    // Asked of the owner each time and not kept, so a record replaced by aggiornaCampionato is
    // seen here too.
    return _campDett.getCampionato();
}

void CampionatoClassificaParz::_indietro() {
    _campDett.chiudiClassificaCampionatoParziale();
}

void CampionatoClassificaParz::_getClassificaCallback(const Variables& reply) {
    const auto ranking = partialRanking(reply);
    // The section is taken around the player's own index, or around 0, the head of the ranking.
    const auto shown = rowsAround(ranking, isMiaPos() ? indexOfPlayer(ranking, pubSettings().pid) : 0);
    _mostraGiocatori({shown.begin(), shown.end()});
}

void CampionatoClassificaParz::erroreIOFatal() {
    showNotice(_erroreDiRete, backdropLayer(), MobLocalization::L_NETWORK_MISSING, "Ok");
}

} // namespace briscola
