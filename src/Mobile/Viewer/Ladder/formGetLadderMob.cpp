/*
 * Shows the general ladder on the shared ladder screen: each request is the view's query plus the
 * player's pid, and each reply is read into rows. The view's miapos flag picks the range, and
 * MyPosition is the one place here that flips it.
 */
#include "Mobile/Viewer/Ladder/formGetLadderMob.h"

#include "Events/Tabevents.h"
#include "Utils/PubSettings.h"
#include "Utils/Utils.h"
#include "Viewer/LadderRow.h"

namespace briscola {

formGetLadderMob::formGetLadderMob(Ptr<Sprite> container)
    : LadderScreen(std::move(container), columnsWith({hiddenColumn(LadderRow::IDUSER), pointsColumn()})),
      MyScore(addCommand(localization::L_MiaPos, Utils::getFontSizeShort())) {
    MyScore->onTap(*this, [this] { MyPosition(); });
    addSwitch("Amici", Tabevents::LADDER);
    // Flips the flag and asks for the ladder in one go, so the constructor takes the same path as
    // a tap.
    MyPosition();
}

ServerRequest formGetLadderMob::requestFor(const LadderView& view) const {
    return ServerRequest::query(view.query()).with("pid", pubSettings().pid);
}

LadderRows formGetLadderMob::readRows(const Variables& reply) const {
    return readGeneralLadder(reply);
}

void formGetLadderMob::onMouseCellClick(const GridRow& row, std::size_t column) {
    if (column == LadderRow::kNameColumn)
        openProfile(row);
}

void formGetLadderMob::MyPosition() {
    view().miapos = !view().miapos;
    MyScore->setLabel(view().miapos ? localization::L_Primi20 : localization::L_MiaPos);
    // One label may take two lines where the other takes one, and only a resize centres it again.
    MyScore->resize(MyScore->getwidth(), MyScore->getheight());
    refreshGrid();
}

} // namespace briscola
