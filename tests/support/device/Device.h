#pragma once

#include "Platform/Controls/Control.h"
#include "Platform/Display/Stage.h"
#include "Platform/Display/TextField.h"
#include "Platform/Runtime.h"
#include "Platform/Sound.h"
#include "support/device/ScriptedNetwork.h"
#include "support/device/VirtualClock.h"

#include <set>

class QTemporaryDir;

namespace briscola {
class StageView;
}

namespace briscola::test {

using namespace std::chrono_literals;

struct RecordingHost : Host {
    std::vector<std::string> openedUrls;
    std::vector<std::string> traces;
    bool hasQuit = false;

    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void trace(const std::string& line) override { traces.push_back(line); }
    void quit() override { hasQuit = true; }
};

struct RecordingSpeaker : SoundOutput {
    struct Played {
        std::string file;
        int times;
        double volume;
    };

    std::multiset<std::string> decoded;
    /// Only what was loaded, by file name.
    std::vector<Played> played;

    int timesPlayed(std::string_view file) const;
    void decode(const std::string& url, const std::string&) override { decoded.insert(url); }
    void play(const std::string& url, int times, double volume) override;
};

/// A phone for tests and benchmarks: the real display list in a real but unseen window, on virtual time, with a
/// scripted network and a profile directory of its own. Input goes through the window, as a user's does.
class Device {
public:
    explicit Device(LaunchOptions options = {});
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    virtual ~Device();

    VirtualClock clock;
    ScriptedNetwork network{clock};
    RecordingSpeaker speaker;
    RecordingHost host;

    /// Ends the run and starts a fresh one on the same profile. Let go of everything made in the old run first.
    void restart(LaunchOptions options = {});

    void advance(Millis span);
    /// Advances in small steps until `done`, for at most `limit`; gives whether it came true.
    bool advanceUntil(const std::function<bool()>& done, Millis limit = 60s);

    void press(Point at);
    void movePointer(Point to);
    void release(Point at);
    void tap(Point at);
    /// Taps the middle of what `object` shows; whatever lies over it gets the tap.
    void tap(const DisplayObject& object);
    /// Taps the topmost shown text or control that contains `part`; throws when there is none.
    void tapText(std::string_view part);
    void drag(Point from, Point to);
    void wheel(Point at, int notches);
    /// "\n" is Enter.
    void type(std::string_view text);
    void pressBack();
    void resize(int width, int height);
    void rotate();

    /// Everything of that type that is shown, bottom first.
    template <class T>
    static std::vector<T*> shown() {
        std::vector<T*> found;
        for (DisplayObject* object : shownObjects()) {
            if (auto* match = dynamic_cast<T*>(object))
                found.push_back(match);
        }
        return found;
    }
    /// The topmost shown text that contains `part`, covered or not; an exact match comes first.
    static TextField* findText(std::string_view part);
    /// The same among the ready-made controls.
    static Control* findControl(std::string_view part);
    static bool shows(std::string_view part) { return findText(part) || findControl(part); }
    static std::vector<std::string> shownTexts();
    /// Whether a tap on the middle of `object` would reach it.
    static bool reachable(const DisplayObject& object);

    /// Draws the whole stage, as the window does.
    void repaint();
    Color colorAt(Point at);
    void saveScreenshot(const std::string& path);
    /// Whether anything has asked to be repainted since the last call.
    bool takeRepaintRequest();

private:
    struct Window;

    static std::vector<DisplayObject*> shownObjects();
    void start(LaunchOptions options);
    void stop();

    std::unique_ptr<QTemporaryDir> _profile;
    std::unique_ptr<Runtime> _runtime;
    std::unique_ptr<Window> _window;
};

} // namespace briscola::test
