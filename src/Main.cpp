#include "Main.h"

#include "Locale/LanguageTables.h"
#include "Mobile/Localization/MobLocalization.h"
#include "Mobile/MobUtils/MobSettings.h"
#include "Mobile/Viewer/Start/Splash.h"
#include "Platform/Application.h"
#include "Platform/Display/Stage.h"
#include "Utils/HostingPage.h"
#include "Utils/Tooltip.h"

namespace briscola {

Main::Main() {
    initApp();
}

void Main::initApp() {
    mobSettings().stageW = stage().fullScreenWidth();
    mobSettings().stageH = stage().fullScreenHeight();
    Init();
}

void Main::Init() {
    Tooltip::initialize(stage());
    HostingPage::listen(*this);
    if constexpr (!MobSettings::isMobile)
        applyLanguageTable(Application::language());
    const MobLoc_It texts;
    _splash = make<Splash>(stage());
}

} // namespace briscola
