/*
 * Runs the app in an offscreen Qt window and drives it with synthetic mouse, wheel and key events
 * on virtual time. No event loop turns here, so posted Qt events are run by hand whenever time is
 * advanced. Queries walk the visible display tree from bottom to top, and tapping an object and
 * testing its reachability aim at the same middle. The toolkit is started once and shared by all
 * devices, whereas runtime and window are replaced at each restart.
 */
#include "support/device/Device.h"

#include "Platform/Qt/Convert.h"
#include "Platform/Qt/StageView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace briscola::test {

namespace {

/// The unseen window system says this of every widget that it is shown.
void printUnlessRoutine(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& message) {
    if (!message.contains(u"propagateSizeHints"))
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

void startToolkit() {
    static int argc = 1;
    // QApplication keeps references to argc and argv for its whole life, so they are static.
    static char program[] = "briscola-test";
    static char* argv[] = {program};
    if (!QApplication::instance()) {
        // The platform is chosen when the application is constructed, so this has to be set
        // before.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(printUnlessRoutine);
        new QApplication(argc, argv);
    }
}

void runPostedEvents() {
    const Turn turn;
    QApplication::sendPostedEvents();
    // Deferred deletions are normally left to an event loop, so here they have to be asked for by
    // type.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void collectShown(DisplayObject& object, std::vector<DisplayObject*>& found) {
    // A hidden container hides its whole subtree, whatever its children say of themselves.
    if (!object.visible())
        return;
    found.push_back(&object);
    if (const auto* container = dynamic_cast<Sprite*>(&object)) {
        for (const auto& child : container->children())
            collectShown(*child, found);
    }
}

std::string textOf(const DisplayObject& object) {
    if (const auto* field = dynamic_cast<const TextField*>(&object))
        return field->text();
    const auto* control = dynamic_cast<const Control*>(&object);
    return control ? control->text() : "";
}

template <class T>
T* topmostReading(const std::vector<T*>& objects, std::string_view part) {
    T* exact = nullptr;
    T* partial = nullptr;
    // Objects come bottom first, so a later match replaces an earlier one of its kind. For the
    // part "Gioca", an exact "Gioca" wins even when "Gioca ancora" lies above it.
    for (T* object : objects) {
        const std::string text = textOf(*object);
        if (text.find(part) != std::string::npos)
            (text == part ? exact : partial) = object;
    }
    return exact ? exact : partial;
}

// Aims at the drawn text, since a field may be far wider than its words. In a field 200 wide with
// text 60 wide, x is 30 when left-aligned, 100 when centred and 170 when right-aligned.
Point middleOf(const DisplayObject& object) {
    const auto* field = dynamic_cast<const TextField*>(&object);
    if (!field)
        return object.stageBounds().center();
    const double width = field->localBounds().width;
    const double half = field->textWidth() / 2;
    const Align align = field->format().align;
    const double x = align == Align::Center ? width / 2 : align == Align::Right ? width - half : half;
    return field->localToGlobal({x, field->textHeight() / 2});
}

} // namespace

int RecordingSpeaker::timesPlayed(std::string_view file) const {
    return static_cast<int>(std::ranges::count(played, file, &Played::file));
}

void RecordingSpeaker::play(const std::string& url, int times, double volume) {
    // A sound that was not decoded first leaves no record. Without a slash in the address, rfind
    // gives npos, and adding 1 wraps to 0, which keeps the whole name.
    if (decoded.contains(url))
        played.push_back({url.substr(url.rfind('/') + 1), times, volume});
}

struct Device::Window {
    StageView view;
    QImage screen;
    Qt::MouseButtons held;
    bool watchingRepaints = false;
    bool repaintRequested = false;

    void sendMouse(QEvent::Type type, Point at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // Updated before the event is built, because Qt reports the buttons as they are after the
        // event: a press includes its button, a release no longer does. Moves leave it alone, so a
        // drag still carries the held button.
        if (button != Qt::NoButton)
            held.setFlag(button, type == QEvent::MouseButtonPress);
        QMouseEvent event(type, toQt(at), view.mapToGlobal(toQt(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    void sendKey(int key, const QString& text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            QApplication::sendEvent(&view, &event);
        }
    }
};

Device::Device(LaunchOptions options) {
    startToolkit();
    // Made here and not in start(), so that the profile outlives a restart.
    _profile = std::make_unique<QTemporaryDir>();
    start(std::move(options));
}

Device::~Device() {
    stop();
}

void Device::start(LaunchOptions options) {
    if (options.profileDirectory.empty())
        options.profileDirectory = _profile->path().toStdString();
    _runtime = std::make_unique<Runtime>(std::move(options), Runtime::Backends{clock, network, speaker, host});
    _window = std::make_unique<Window>();
    // Shown, so that it has its size and the keyboard, but painted only on request.
    _window->view.setUpdatesEnabled(false);
    _window->view.show();
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&stage().scene(), &activation);
    stage().scene().setFocus();
}

void Device::stop() {
    // Torn down in the reverse order of start(); deletions still pending are run before a new
    // runtime can exist.
    _window.reset();
    _runtime.reset();
    runPostedEvents();
}

void Device::restart(LaunchOptions options) {
    stop();
    // Cleared after stop(), so that records made while shutting down go too. Clock and network are
    // kept: time goes on, and scripts, holds and sent requests stay.
    host = {};
    speaker = {};
    start(std::move(options));
}

void Device::advance(Millis span) {
    clock.advance(span);
    runPostedEvents();
}

bool Device::advanceUntil(const std::function<bool()>& done, Millis limit) {
    constexpr Millis step = 50ms;
    // The condition is tested before each step and once more at the limit. With a limit of 120 ms
    // the steps end at 50, 100 and 150 ms, so the wait can overrun by less than one step.
    for (Millis waited{0}; !done(); waited += step) {
        if (waited >= limit)
            return false;
        advance(step);
    }
    return true;
}

void Device::press(Point at) {
    _window->sendMouse(QEvent::MouseButtonPress, at);
}

void Device::movePointer(Point to) {
    _window->sendMouse(QEvent::MouseMove, to);
}

void Device::release(Point at) {
    _window->sendMouse(QEvent::MouseButtonRelease, at);
}

void Device::tap(Point at) {
    press(at);
    release(at);
}

void Device::tap(const DisplayObject& object) {
    tap(middleOf(object));
}

void Device::tapText(std::string_view part) {
    const DisplayObject* object = topmostReading(shownObjects(), part);
    if (!object)
        throw std::runtime_error("no text on the screen contains: " + std::string(part));
    tap(*object);
}

void Device::drag(Point from, Point to) {
    constexpr int steps = 8;
    press(from);
    for (int step = 1; step <= steps; ++step) {
        advance(kFrame);
        movePointer(fromQt(toQt(from) + (toQt(to) - toQt(from)) * step / steps));
    }
    // The finger comes to rest before it lifts, so nothing is flung.
    advance(200ms);
    release(to);
}

void Device::wheel(Point at, int notches) {
    // Qt counts 120 units to a notch, positive away from the user, so positive notches here scroll
    // down.
    QWheelEvent event(toQt(at), toQt(at), {}, {0, -120 * notches}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(_window->view.viewport(), &event);
}

void Device::type(std::string_view text) {
    // Qt's key codes for Latin letters are those of the capitals: "a" is sent as key 65 with the
    // text "a".
    for (const QChar character : toQt(text)) {
        if (character == u'\n')
            _window->sendKey(Qt::Key_Return, {});
        else
            _window->sendKey(character.toUpper().unicode(), character);
    }
}

void Device::pressBack() {
    _window->sendKey(Qt::Key_Escape, {});
}

void Device::resize(int width, int height) {
    stage().resize(width, height);
    _window->view.resize(width, height);
}

void Device::rotate() {
    resize(stage().fullScreenHeight(), stage().fullScreenWidth());
}

std::vector<DisplayObject*> Device::shownObjects() {
    std::vector<DisplayObject*> found;
    collectShown(stage(), found);
    return found;
}

TextField* Device::findText(std::string_view part) {
    return topmostReading(shown<TextField>(), part);
}

Control* Device::findControl(std::string_view part) {
    return topmostReading(shown<Control>(), part);
}

std::vector<std::string> Device::shownTexts() {
    std::vector<std::string> texts;
    for (const DisplayObject* object : shownObjects()) {
        if (std::string text = textOf(*object); !text.empty())
            texts.push_back(std::move(text));
    }
    return texts;
}

bool Device::reachable(const DisplayObject& object) {
    // The hit may be a child of the object, so the parents are climbed; a hit on something outside
    // it ends at null.
    const DisplayObject* hit = stage().objectAt(middleOf(object));
    while (hit && hit != &object)
        hit = hit->parent();
    return hit != nullptr;
}

void Device::repaint() {
    StageView& view = _window->view;
    if (_window->screen.size() != view.size())
        _window->screen = QImage(view.size(), QImage::Format_RGB32);
    QPainter painter(&_window->screen);
    painter.setRenderHints(view.renderHints());
    view.render(&painter);
}

Color Device::colorAt(Point at) {
    repaint();
    return _window->screen.pixel(toQt(at).toPoint()) & kWhite;
}

void Device::saveScreenshot(const std::string& path) {
    repaint();
    _window->screen.save(toQt(path));
}

bool Device::takeRepaintRequest() {
    // Connected on the first call only, so changes signalled before then are not reported. The
    // flag lives in the window, so after a restart the next call connects afresh.
    if (!std::exchange(_window->watchingRepaints, true)) {
        QObject::connect(&stage().scene(), &QGraphicsScene::changed, &_window->view,
                         [this](const QList<QRectF>& areas) { _window->repaintRequested |= !areas.isEmpty(); });
    }
    runPostedEvents();
    runPostedEvents();
    return std::exchange(_window->repaintRequested, false);
}

} // namespace briscola::test
