#pragma once

#include "Mobile/Viewer/LightBox.h"

namespace briscola {

/// A Yes-or-No question about the app's store page. It is on the stage only while it is being asked.
class StorePrompt : public LightBox {
public:
    explicit StorePrompt(std::string message) : LightBox(true, true, nullptr, "", std::move(message)) { show(); }

    bool isVisible() const { return parent() != nullptr; }
    /// On top of the stage, laid out for its size of now.
    void open();
    void close() { removeFromParent(); }
    void orientation_change();
};

} // namespace briscola
