/*
 * Lays out a ranking with its two view buttons and decides where the list stands once players
 * arrive. A tap sets the view, updates the buttons and starts the subclass's load;
 * _mostraGiocatori then reads the same flag to choose the scroll position.
 */
#include "Mobile/Viewer/Campionato/Viewer/RankingScreen.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Campionato/Rankings.h"
#include "Mobile/Viewer/Campionato/Viewer/BoxClassifica.h"
#include "Platform/Controls/ScrollPane.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"

namespace briscola {

namespace {

constexpr double kContentHeight = 10000;
constexpr double kButtonGap = 10;
/// How much narrower than half the stage each button is.
constexpr double kButtonInset = 40;

} // namespace

RankingScreen::RankingScreen() : ListScreen(kContentHeight, 0) {}

void RankingScreen::_mettiClassifica(const TitleBar& bar) {
    const double buttonsTop = barHeight() + kButtonGap;
    // Empties the page, so it has to run before the buttons and the column header are put there.
    _mettiSfondo(bar);
    _mettiBottoniMenuClassifica(buttonsTop);
    _mettiLista(buttonsTop + barHeight(), {"Posizione", "Giocatore", BoxClassifica::nameLeft()});
}

void RankingScreen::_mettiBottoniMenuClassifica(double top) {
    const double middle = mobSettings().stageW / 2;
    const double width = middle - kButtonInset;
    const auto button = [&](const std::string& label, double left, Callback onTap) {
        auto made = page().add<ButtonOption>(width, barHeight(), label, Utils::getFontSizeMedium());
        made->moveTo(left, top);
        made->onTap(*this, std::move(onTap));
        return made;
    };
    // On a stage 400 wide each button is 160 wide: this one spans 30 to 190, the other 210 to 370.
    _btnMiaPos = button(localization::L_MiaPos, middle - kButtonGap - width, [this] { _onMiapos(); });
    _btnPrimi20 = button(localization::L_Primi20, middle + kButtonGap, [this] { _primi20Click(); });
    // The buttons are new after each layout and must be given the state of the current view again.
    _aggiornaBottoni();
}

void RankingScreen::_aggiornaBottoni() {
    _btnMiaPos->setEnabled(!_isMiaPos);
    _btnPrimi20->setEnabled(_isMiaPos);
}

void RankingScreen::_scegliVista(bool miaPos) {
    // Set before the load, because the subclass can read it through isMiaPos() while loading.
    _isMiaPos = miaPos;
    _aggiornaBottoni();
    _caricaVista();
}

void RankingScreen::_mostraGiocatori(std::vector<PlayerCampionato> players) {
    const std::size_t own = indexOfPlayer(players, pubSettings().pid);
    std::optional<double> scrollPosition;
    if (!_isMiaPos)
        scrollPosition = 0;
    else if (own > 1)
        scrollPosition = static_cast<double>(own - 1) * ListRow::getH();
    else if (!players.empty())
        scrollPosition = pane().scrollPosition(); // It stays, unless the new list ends above it.

    _mettiRighe<BoxClassifica>(std::move(players), scrollPosition);
}

} // namespace briscola
