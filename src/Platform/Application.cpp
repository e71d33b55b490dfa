/*
 * Ends the app, hands hardware keys to whoever should hear them, and passes other requests on to
 * the host of the runtime. A captured Back goes to its owner alone; otherwise listeners hear the
 * press and then the release.
 */
#include "Platform/Application.h"

#include "Platform/Runtime.h"

namespace briscola {

void Application::exit() {
    // Marked before the listeners run, so one that calls `exit` again returns here.
    if (std::exchange(_exited, true))
        return;
    exiting.notify();
    runtime().host().quit();
}

void Application::pressKey(int keyCode) {
    const Turn turn;
    if (keyCode == KeyEvent::kBack && _backOwner.alive()) {
        // A copy, since the handler may call `captureBack` and replace `_onBack` while it runs.
        const Callback onBack = _onBack;
        onBack();
        return;
    }
    KeyEvent press{keyCode};
    keyDown.notify(press);
    KeyEvent release{keyCode};
    keyUp.notify(release);
    if (keyCode == KeyEvent::kBack && !press.defaultPrevented)
        exit();
}

// The latest capture replaces the one before, which does not come back when this owner dies.
void Application::captureBack(const Object& owner, Callback onBack) {
    _backOwner = owner.lifetime();
    _onBack = std::move(onBack);
}

std::string Application::id() {
    return BRISCOLA_APP_ID;
}

std::string Application::version() {
    return BRISCOLA_VERSION;
}

std::string Application::runtimeVersion() {
    return runtime().options().platform + " " + version();
}

std::string Application::language() {
    return runtime().options().language;
}

Application& application() {
    return perRun<Application>();
}

void navigateToURL(const std::string& url) {
    runtime().host().openUrl(url);
}

void trace(const std::string& line) {
    runtime().host().trace(line);
}

} // namespace briscola
