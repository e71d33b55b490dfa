/*
 * Records the app's version and market address in the mobile settings and leads an outdated phone
 * app to its store page. checkOpenUpgradePage compares that version with remoteAppVer, so it is of
 * use only once the latter is filled in. A Yes is tracked and opens the page; a No just closes the
 * prompt.
 */
#include "Mobile/MobUtils/Store/StoreManager.h"

#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/MobUtils/MobSettingsConfig.h"
#include "Mobile/MobUtils/MobUtils.h"
#include "Platform/Application.h"
#include "common/Text.h"

namespace briscola {

StoreManager::StoreManager() : mylb(make<StorePrompt>(MobLocalization::L_UPGRADE_APP)) {
    mobSettings().localAppVer = Application::version();
    mobSettings().googlePlayUrl = MobSettingsConfig::marketUrl();
    mylb->confirmed.connect(*this, [this] { _upgrade(); });
    mylb->cancelled.connect(*this, [this] { mylb->close(); });
}

void StoreManager::checkOpenUpgradePage() {
    const MobSettings& app = mobSettings();
    if (app.isPhone() && versionNumber(app.localAppVer) < versionNumber(app.remoteAppVer))
        mylb->open();
}

void StoreManager::orientation_change() {
    mylb->orientation_change();
    _rateStoreMan.orientation_change();
}

std::int64_t StoreManager::versionNumber(std::string_view version) {
    constexpr int kParts = 3;
    constexpr int kPartRange = 1000;
    auto parts = split(version, '.');
    parts.resize(kParts);
    std::int64_t number = 0;
    // Each part takes three decimal digits: "2.13.4" gives 2, then 2013, then 2013004. The order
    // of versions holds while the second and third parts stay below 1000.
    for (const std::string& part : parts)
        number = number * kPartRange + toInt(toReal(part));
    return number;
}

void StoreManager::_upgrade() {
    MobUtils::trackAction("Upgrade", "Show");
    const MobSettings& app = mobSettings();
    navigateToURL(app.platform == E_Platform::E_ANDROID ? app.googlePlayUrl : MobSettingsConfig::appstoreUrl);
    mylb->close();
}

} // namespace briscola
