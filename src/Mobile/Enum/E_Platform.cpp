#include "Mobile/Enum/E_Platform.h"

#include "Mobile/MobUtils/MobSettings.h"
#include "Platform/Application.h"

namespace briscola::E_Platform {

void setPlatform() {
    const std::string version = Application::runtimeVersion();
    mobSettings().platform = version.starts_with(E_ANDROID) ? E_ANDROID : version.starts_with(E_IOS) ? E_IOS : E_WEB;
}

} // namespace briscola::E_Platform
