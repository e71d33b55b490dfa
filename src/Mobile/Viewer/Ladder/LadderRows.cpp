/*
 * Turns server replies into sorted grid rows for the two ladders. Both readers go through
 * readPlayers, which names the fields by their position; the general ladder then keeps the
 * server's ranking, while the friends ladder is filled up with invitations and ranked again.
 */
#include "Mobile/Viewer/Ladder/LadderRows.h"

#include "Utils/ReplyRow.h"
#include "Viewer/LadderRow.h"

#include <array>
#include <span>

namespace briscola {

namespace {

using namespace LadderRow;

/// In the order in which the server sends them.
constexpr std::array kFriendFields{Nome, PICTURE, PROFILE_URL, IDUSER, Punteggio, Posizione, vote};
// The same fields without the last one, vote; a new field must therefore go before vote if both
// ladders are to read it.
constexpr std::span kGeneralFields = std::span(kFriendFields).first<kFriendFields.size() - 1>();

constexpr std::size_t kFriendsLadderLength = 20;

/// A value holds one field more than `names`; that last one is not read.
LadderRows readPlayers(const Variables& reply, std::span<const char* const> names) {
    LadderRows ladder;
    for (const ReplyRow& fields : listRows(reply)) {
        if (fields.size() != names.size() + 1)
            continue;
        GridRow& row = ladder.rows.emplace_back();
        for (std::size_t i = 0; i < names.size(); ++i)
            row.set(names[i], fields[i]);
    }
    // Counted before any invitations are added, because LadderScreen decides by this number
    // whether to cache the view.
    ladder.players = ladder.rows.size();
    return ladder;
}

GridRow invitationRow(const std::string& picture) {
    return {{Nome, "Fai click qui per aggiungere i tuoi Amici"},
            {PICTURE, picture},
            {PROFILE_URL, kNobody},
            {IDUSER, kNobody},
            {Punteggio, "1000"}};
}

} // namespace

LadderRows readGeneralLadder(const Variables& reply) {
    LadderRows ladder = readPlayers(reply, kGeneralFields);
    sortRows(ladder.rows, Posizione, SortAs::Number, SortOrder::Ascending);
    return ladder;
}

LadderRows readFriendsLadder(const Variables& reply, const std::string& invitationPicture) {
    LadderRows ladder = readPlayers(reply, kFriendFields);
    // Three friends get 17 invitations; a ladder of twenty or more is left at its length.
    if (ladder.players < kFriendsLadderLength)
        ladder.rows.resize(kFriendsLadderLength, invitationRow(invitationPicture));
    // Invitations carry 1000 points and are sorted along with the players, so a friend with 900
    // comes after them. Numbering has to wait for this order.
    sortRows(ladder.rows, Punteggio, SortAs::Number, SortOrder::Descending);
    int position = 0;
    for (GridRow& row : ladder.rows)
        row.set(Posizione, ++position);
    return ladder;
}

} // namespace briscola
