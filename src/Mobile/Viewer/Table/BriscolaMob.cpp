#include "Mobile/Viewer/Table/BriscolaMob.h"

namespace briscola {

BriscolaMob::BriscolaMob(Sprite& parent, const Tabevents&, std::shared_ptr<Campionato>) : _parent(&parent) {}

BriscolaMob::~BriscolaMob() = default;

void BriscolaMob::renderobject(bool show, const std::string&) {
    if (_parent)
        _parent->setVisible(show);
}

void BriscolaMob::destroy() {
    _parent = nullptr;
}

void BriscolaMob::onStage_OrientationChange() {}

void BriscolaMob::onexitgame() {}

void BriscolaMob::tempoInattivitaSuperato() {}

} // namespace briscola
