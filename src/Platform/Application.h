#pragma once

#include "Platform/Signal.h"

#include <string>
#include <vector>

namespace briscola {

struct KeyEvent {
    static constexpr int kMenu = 16777234;
    static constexpr int kBack = 16777238;
    static constexpr int kSearch = 16777247;

    int keyCode = 0;
    /// Unless a listener sets this, a press of Back ends the app.
    bool defaultPrevented = false;
};

/// The script of a web page that hosts the app.
class PageBridge {
public:
    virtual ~PageBridge() = default;

    /// Calls the page's function of that name.
    virtual void call(const std::string& function, const std::vector<std::string>& arguments) = 0;

    /// The page calls the app's function of that name.
    Signal<const std::string&, const std::vector<std::string>&> called;
};

/// The running app as the operating system sees it, and the facts of the device.
class Application {
public:
    /// Once, right after the app was built, with the launch arguments.
    Signal<const std::vector<std::string>&> invoked;
    Signal<> activated;
    Signal<> deactivated;
    /// Once, by whichever road the app ends.
    Signal<> exiting;
    Signal<KeyEvent&> keyDown;
    Signal<KeyEvent&> keyUp;

    /// None unless the app runs inside a web page.
    PageBridge* pageBridge = nullptr;

    void exit();
    /// Delivers the press and release of a hardware key.
    void pressKey(int keyCode);
    /// For a panel that lies over the app: as long as `owner` lives, Back calls `onBack` and the app hears nothing.
    void captureBack(const Object& owner, Callback onBack);

    /// The package id in the stores.
    static std::string id();
    static std::string version();
    /// Begins with "AND" on Android and "IOS" on iOS.
    static std::string runtimeVersion();
    /// A lower-case code such as "it".
    static std::string language();

private:
    bool _exited = false;
    Lifetime _backOwner;
    Callback _onBack;
};

Application& application();

/// Opens `url` in the device's browser or store. An address from outside must pass `isWebAddress` first.
void navigateToURL(const std::string& url);

/// Writes one line to the debug output.
void trace(const std::string& line);

} // namespace briscola
