#pragma once

#include "Events/Tabevents.h"
#include "Mobile/Viewer/Campionato/Entity/Campionato.h"
#include "Platform/Display/Sprite.h"

namespace briscola {

/// The table of one game. It builds its display into its owner's container and reports with `Tabevents`: NEW_MATCH at
/// every deal, and at the end EXIT_GAME_MOB or, in the championship, EXIT_GAME_CAMPIONATO.
class BriscolaMob : public EventDispatcher {
public:
    /// Starts waiting for the players at once. The descriptor `describesSeat`.
    BriscolaMob(Sprite& parent, const Tabevents& descriptor, std::shared_ptr<Campionato> campionato = nullptr);
    ~BriscolaMob() override;

    /// Shows or hides the owner's container; the game goes on either way. No deck style means "N".
    void renderobject(bool show, const std::string& style = "");
    /// Takes the table off the screen and ends all that it runs. Every later call of anything does nothing.
    void destroy();
    void onStage_OrientationChange();
    /// The player asks to leave.
    void onexitgame();
    /// The app was in the background for too long.
    void tempoInattivitaSuperato();

private:
    Sprite* _parent;
};

} // namespace briscola
