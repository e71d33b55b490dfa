#pragma once

#include "Platform/Display/Sprite.h"

#include <string>

namespace briscola {

/// A small message panel with a Close button, which takes the panel off `container` and then calls `onClose`. While the
/// panel is no child of `container` the button does nothing.
class SprMessaggioOk : public Sprite {
public:
    /// `message` is HTML. The caller places the panel and adds it.
    SprMessaggioOk(const std::string& message, const Sprite& container, int width = 250, int height = 100,
                   Callback onClose = {});

    /// Makes a panel and adds it to `container` at `x`, `y`.
    static Ptr<SprMessaggioOk> open(const std::string& message, Sprite& container, int x, int y, int width = 250,
                                    int height = 100, Callback onClose = {});
};

} // namespace briscola
