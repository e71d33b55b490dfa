/*
 * Requests the final ladder of a championship and shows the rows that finalRanking makes of the
 * reply. caricaClassifica sends the request through _carica, and _getClassificaCallback takes the
 * answer. The constructor only lays out the screen and puts up the information box.
 */
#include "Mobile/Viewer/Campionato/CampionatoClassifica.h"

#include "Locale/localization.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/Viewer/Campionato/Rankings.h"
#include "Mobile/Viewer/Campionato/Viewer/Notice.h"
#include "Utils/Utils.h"

namespace briscola {

CampionatoClassifica::CampionatoClassifica(CampionatoOwner& mobmain, std::shared_ptr<Campionato> myCamp)
    : _mobmain(mobmain), _campionato(std::move(myCamp)), _idCamp(_campionato->idCamp) {
    // Has to come before the box is made, because the layout discards any box it finds.
    orientationChange();
    _mettiPopupInformativo();
}

void CampionatoClassifica::caricaClassifica(bool miapos) {
    _carica(ServerRequest::procedure("getladderCampionatoFinale").with("miapos", miapos ? 1 : 0));
}

void CampionatoClassifica::aggiornaSeNecessario(const Campionato& myCamp) {
    // The exchange stores the new id and yields the old one, so a second call with the same
    // championship returns here.
    if (std::exchange(_idCamp, myCamp.idCamp) == myCamp.idCamp)
        return;
    _mettiPopupInformativo();
    _onMiapos();
}

void CampionatoClassifica::orientationChange() {
    _mettiClassifica({.title = "Classifica campionato appena concluso",
                      .fontSize = Utils::getFontSizeMedium(),
                      .backAction = "indietro_da_classifica_finale",
                      .infoAction = "info_da_classifica_finale",
                      .fillsBand = true});
    // A box still open at a change of orientation is dropped and not put up again.
    discard(_popupInformativo);
}

void CampionatoClassifica::_getClassificaCallback(const Variables& reply) {
    _mostraGiocatori(finalRanking(reply));
}

void CampionatoClassifica::_mettiPopupInformativo() {
    showNotice(_popupInformativo, upperLayer(), MobLocalization::L_CLASSIFICA_CAMP_INFO, localization::L_Chiudi);
}

} // namespace briscola
