#pragma once

#include "Platform/Display/Sprite.h"

namespace briscola {

/// The teaser of the web build, which invites the player to earn a free glove. A tap on its veil, its close button or
/// its picture hides it.
class popupVideo : public Sprite {
public:
    /// `videoClick` hears the tap on the picture. It is kept, so pass it through `guarded`.
    explicit popupVideo(Callback videoClick);

    /// Puts a teaser on the stage, but only for a player with enough ladder points.
    static void mostraFormVideo(Callback videoClick);

private:
    void _mettiImmagine(Sprite& box, Callback videoClick);
};

} // namespace briscola
