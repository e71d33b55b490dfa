#pragma once

#include "Events/Tabevents.h"
#include "Mobile/Enum/E_VAR_WS.h"
#include "Platform/Display/Sprite.h"

#include <optional>

namespace briscola {

class CreateGameControls;
class MobMain;
struct Reply;

/// Creates a game on the server, and dispatches START_GAME with the creator's seat. It takes the player's data, and the
/// time for the game's name, when it is built. On a phone its container is never visible.
class formCreateGameMob : public EventDispatcher {
public:
    formCreateGameMob(Sprite& container, MobMain& mobMain);

    /// `tipopartita` is 1 for 1 vs 1 and 2 for 2 vs 2. Without `punteggio` the form's own control gives the win score.
    /// A default game has the password of the settings.
    void _onAddGameClick(bool isDefault, int tipopartita, std::optional<E_VAR_WS> punteggio);
    /// Reads the player's gloves again, and shows or hides the container.
    void renderobject(bool show);
    /// Takes the controls out of the container. A reply is still acted on, for as long as the form is kept.
    void destroy();
    bool awaitsReply() const { return _requestsOut > 0; }

private:
    void refreshFormCreateGame();
    void _onCreated(const Reply& reply, Tabevents game);

    Sprite& _container;
    MobMain& _mobMain;
    Ptr<CreateGameControls> _controls;
    std::string _playerId;
    std::string _playerName;
    std::string _playerPic;
    std::string _playerUrl;
    double _sessionId;
    int _requestsOut = 0;
};

} // namespace briscola
