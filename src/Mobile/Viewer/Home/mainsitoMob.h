#pragma once

#include "Events/Tabevents.h"
#include "Media/SilentLoop.h"
#include "Platform/Display/Sprite.h"

#include <optional>

namespace briscola {

class BriscolaMob;
class formGetLadderFriendsMob;
class formGetLadderMob;
class LadderScreen;

/// The host of the screens that cover the home screen: the quick-match table and the two ladders. It puts their layers
/// onto the stage and reports with `Tabevents`.
class mainsitoMob : public EventDispatcher {
public:
    explicit mainsitoMob(Sprite& stage);

    /// Opens what `id` names: the friends ladder for the text "Classifica", the general ladder for LADDER_ALL_MOB,
    /// nothing for "About", and otherwise the table of `descriptor`. There is never a second live table: a seat granted
    /// during a game is given back to the server.
    void renderobject(const std::string& id, const std::optional<Tabevents>& descriptor, bool render);
    /// Opens the table of a game that the player joins.
    void entra1v1(const std::string& gameName, int numPlayers, int gameType, const std::string& gameId,
                  const std::string& seat, const std::string& dbUrl);

    void exitLadderMob();
    void exitLadderMobAll();

    // Passed on to the table and the ladders, as far as there are any.
    void onStage_OrientationChange();
    void tempoInattivitaSuperato();
    void _chiediAbbandonoGame();

private:
    void _showFriendsLadder();
    void _showGeneralLadder();
    void _showLadder(LadderScreen& ladder, std::string_view eventType);
    void _exitLadder(Sprite& layer);
    void _openTable(const Tabevents& descriptor, bool render);
    void _closeTable(const Tabevents& exit);
    static void _giveBack(const Tabevents& seat);

    Sprite& parentstage;
    /// The id last given to `renderobject`.
    std::string originalGameId;
    Ptr<Sprite> sprLadder;
    Ptr<Sprite> sprLadderAll;
    // Each is built when it is first shown, and then kept.
    Ptr<formGetLadderFriendsMob> myformLadderFriends;
    Ptr<formGetLadderMob> myformLadder;
    Ptr<Sprite> sprPrimaPartita;
    Ptr<BriscolaMob> primaPartita;
    SilentLoop mySoundback;
};

} // namespace briscola
