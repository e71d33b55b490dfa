/*
 * Shows the waiting message between running dots and passes a tap on the quit button to its owner.
 * show connects the button and starts the dots, and hide undoes both.
 */
#include "Mobile/Viewer/Table/Overlays/FormWaitUsers.h"

#include "Locale/localization.h"
#include "Media/Img_Man.h"
#include "Mobile/Localization/MobLocalization.h"

namespace briscola {

namespace {

constexpr Millis kDotPeriod{200};
constexpr int kMostDots = 4;

} // namespace

FormWaitUsers::FormWaitUsers()
    : _dialog(add<LightBox>(true, false, Img_Man::get_wait_users(false), localization::L_LasciaPart,
                            MobLocalization::L_IN_ATTESA_AVV)) {
    hide();
}

void FormWaitUsers::show(Callback onQuit) {
    _dialog->confirmed.connect(*this, [this, onQuit = std::move(onQuit)] {
        hide();
        onQuit();
    });
    _dots.start(kDotPeriod, [this] { _mostraMessaggio(); });
    // Drawn at once, not only after the first 200 ms.
    _mostraMessaggio();
    setVisible(true);
}

void FormWaitUsers::hide() {
    _dialog->hide();
    _dialog->confirmed.disconnect(*this);
    _dots.stop();
    setVisible(false);
}

void FormWaitUsers::_mostraMessaggio() {
    // The count modulo 5 gives 0 to 4 dots on each side: four at count 4, none again at 5.
    const std::string dots(_dots.count() % (kMostDots + 1), '.');
    _dialog->updateMsg(dots + MobLocalization::L_IN_ATTESA_AVV + dots);
}

} // namespace briscola
