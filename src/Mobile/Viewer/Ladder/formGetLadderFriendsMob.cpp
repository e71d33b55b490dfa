/*
 * Shows the ladder of the player's friends, with a votes column and the popup of votes received.
 * The friend list comes from the hosting page, so refreshGrid first makes sure that it is there
 * and otherwise waits once on a timer. Loading itself is left to LadderScreen, which calls back
 * for the request, the rows and the taps on cells.
 */
#include "Mobile/Viewer/Ladder/formGetLadderFriendsMob.h"

#include "Events/Tabevents.h"
#include "Mobile/MobUtils/Ads/AdMan.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Ladder/HitVotiRicevutiMob.h"
#include "Utils/HostingPage.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "Viewer/LadderRow.h"
#include "Viewer/MyRendererLadder.h"

namespace briscola {

namespace {

constexpr Millis kFriendListWait{2500};
/// A shorter friend list names nobody.
constexpr std::size_t kShortestFriendList = 3;

DataGridColumn voteColumn() {
    return {LadderRow::vote, localization::L_voto, 1.0 / 4, SortAs::Text, cellsOf<MyRendererLadder>()};
}

/// Where the votes list belongs: centred in the room above the banner.
Rect popupRect() {
    const double width = HitVotiRicevutiMob::widthForStage();
    const double height = HitVotiRicevutiMob::heightForStage();
    return {(mobSettings().stageW - width) / 2, (AdMan::bannerTop() - height) / 2, width, height};
}

void askPageForFriends() {
    HostingPage::call("LoadFriendList");
}

void inviteFriends() {
    const std::string& game = PubSettings::nomeGioco;
    HostingPage::call("renderRequestDiv", {"'" + game + "'", " Vieni a giocare con me a " + game + "!"});
}

} // namespace

formGetLadderFriendsMob::formGetLadderFriendsMob(Ptr<Sprite> container)
    : LadderScreen(std::move(container), columnsWith({pointsColumn(), hiddenColumn(LadderRow::IDUSER), voteColumn()})),
      _sprHitVotiRicevuti(this->container().add<HitVotiRicevutiMob>()) {
    addCommand("", Utils::getFontSizeBig(), &Img_Man::get_reload)->onTap(*this, [this] { MyPositionEvent(); });
    addSwitch("Tutti", Tabevents::LADDER_ALL_MOB);
    _sprHitVotiRicevuti->setVisible(false);
    // Moving is enough here, as the popup has just been built for this stage size.
    _sprHitVotiRicevuti->moveTo(popupRect().x, popupRect().y);
    if (!pubSettings().friendlist)
        askPageForFriends();
}

void formGetLadderFriendsMob::renderobject(bool show) {
    mobSettings().tab_selected = E_TAB::E_CLASSIFICA;
    LadderScreen::renderobject(show);
}

void formGetLadderFriendsMob::refreshGrid() {
    if (pubSettings().friendlist)
        refreshGridlocal(false);
    else
        waitForFriendList();
}

void formGetLadderFriendsMob::onStage_OrientationChange() {
    LadderScreen::onStage_OrientationChange();
    // The popup keeps the layout it was built with, so after a turn it is scaled to the new area.
    _sprHitVotiRicevuti->stretchOver(popupRect());
}

// A weekly view asks for "FGetLadderW". The cache key holds neither the prefix nor the friend
// list, so rows cached for an older list have to be cleared.
ServerRequest formGetLadderFriendsMob::requestFor(const LadderView& view) const {
    return ServerRequest::query("F" + view.query())
        .with("pid", pubSettings().pid)
        .with("friendlist", pubSettings().friendlist.value_or(""));
}

LadderRows formGetLadderFriendsMob::readRows(const Variables& reply) const {
    return readFriendsLadder(reply, pubSettings().serveraddress + PubSettings::picmisterx);
}

// Outside the votes column a tap opens the profile, or the invitation if the row stands for
// nobody. In that column only the player's own row reacts, and the popup stays hidden until its
// list has been read.
void formGetLadderFriendsMob::onMouseCellClick(const GridRow& row, std::size_t column) {
    if (column != LadderRow::kVoteColumn) {
        if (row[LadderRow::PROFILE_URL] == LadderRow::kNobody)
            inviteFriends();
        else
            openProfile(row);
    } else if (row[LadderRow::IDUSER] == pubSettings().pid) {
        PubSettings::TrackAction("Classifica", "VotiRicevuti");
        if (_sprHitVotiRicevuti->avg_voti != HitVotiRicevutiMob::kNotRead)
            _sprHitVotiRicevuti->setVisible(true);
    }
}

void formGetLadderFriendsMob::refreshGridlocal(bool reload) {
    const std::optional<std::string>& friends = pubSettings().friendlist;
    if (!friends) {
        askPageForFriends();
        // This can't loop: without a list it ends in waitForFriendList, which returns at once
        // after its first call.
        refreshGrid();
    } else if (friends->size() >= kShortestFriendList) {
        if (reload)
            clearCache();
        // Names the base class, since a plain refreshGrid would come back to this method without
        // end.
        LadderScreen::refreshGrid();
    }
}

void formGetLadderFriendsMob::waitForFriendList() {
    // The flag is set by the first call and not cleared here, so the timer is started a single
    // time however often the ladder is refreshed.
    if (std::exchange(_caricataLaPrimaVolta, true))
        return;
    showSpinner();
    _timerFriendlist.startOnce(kFriendListWait, [this] { refreshGridlocal(false); });
}

} // namespace briscola
