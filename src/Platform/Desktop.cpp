/*
 * Sets up the process around the app and takes it down again. Command-line answers and a missing
 * display end it before Qt starts; otherwise the services are built first, then the runtime that
 * uses them, the window and the app. A stop signal and `quit` both just end the event loop, so
 * control comes back to `runOnDesktop`, which tells the application of its end while everything
 * still exists.
 */
#include "Platform/Desktop.h"

#include "Platform/Application.h"
#include "Platform/CommandLine.h"
#include "Platform/Qt/Convert.h"
#include "Platform/Qt/QtClock.h"
#include "Platform/Qt/QtHttp.h"
#include "Platform/Qt/QtSound.h"
#include "Platform/Qt/StageView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <array>
#include <iostream>
#include <optional>
#include <random>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace briscola {

namespace {

class DesktopHost : public Host {
public:
    void openUrl(const std::string& url) override { QDesktopServices::openUrl(QUrl(toQt(url))); }
    void trace(const std::string& line) override { std::clog << line << '\n'; }
    void quit() override { QCoreApplication::exit(); }
};

bool hasDisplay() {
#ifdef Q_OS_LINUX
    // Qt ends the process itself when it finds no display, so this is asked beforehand. A platform
    // named in QT_QPA_PLATFORM may need no display at all.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

/// A launcher that opens several windows tells each its place: BRISCOLA_WINDOW=2/4 is the second of four.
ScreenColumn columnFromEnvironment() {
    const QString place = qEnvironmentVariable("BRISCOLA_WINDOW");
    // `toInt` gives 0 for missing or malformed text, so an unset variable leads to the default
    // column. "2/4" becomes {1, 4}, counted from 0, and "5/4" is refused.
    const int number = place.section('/', 0, 0).toInt();
    const int count = place.section('/', 1).toInt();
    return number >= 1 && number <= count ? ScreenColumn{number - 1, count} : ScreenColumn{};
}

#ifdef Q_OS_UNIX
constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

/// The end of a socket pair that a signal handler writes to; a handler can reach nothing but a plain static.
int stopRequests = -1;

void handle(int number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

// Runs inside a signal, where few calls are allowed; `sigaction` and `write` are among them, Qt's
// are not. So it only sends a byte, and the event loop does the rest.
void onStopSignal(int number) {
    // A second signal ends the program at once.
    handle(number, SIG_DFL);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(stopRequests, &byte, 1);
}

/// Ctrl-C, a closed terminal or a launcher that stops its windows ends the app as a closed window does, so that the app
/// hears its own end and can, for one, count the game that its player leaves.
class StopSignals {
public:
    // The socket pair and the notifier must exist before the first handler is installed, as a
    // signal may come at once. If there is no pair, the signals keep the action they had.
    StopSignals() {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, _pair) != 0)
            return;
        stopRequests = _pair[0];
        _notifier.emplace(_pair[1], QSocketNotifier::Read);
        QObject::connect(&*_notifier, &QSocketNotifier::activated, [this] {
            char byte = 0;
            // Takes the byte out, or the notifier would fire again and again.
            [[maybe_unused]] const auto read = ::read(_pair[1], &byte, 1);
            QCoreApplication::exit();
        });
        for (const int number : kStopSignals)
            handle(number, onStopSignal);
    }
    // A copy would close the same descriptors twice.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Undone in reverse: the signals are detached before the descriptors they write to are closed.
    // Without a notifier nothing was installed.
    ~StopSignals() {
        if (!_notifier)
            return;
        for (const int number : kStopSignals)
            handle(number, SIG_DFL);
        _notifier.reset();
        stopRequests = -1;
        ::close(_pair[0]);
        ::close(_pair[1]);
    }

private:
    int _pair[2] = {-1, -1};
    std::optional<QSocketNotifier> _notifier;
};
#else
struct StopSignals {};
#endif

// A profile directory that is already set is kept, while language and seed are always replaced.
// The default directory depends on the application name, which must be set before.
void addDeviceFacts(LaunchOptions& options) {
    if (options.profileDirectory.empty())
        options.profileDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    options.language = QLocale::languageToCode(QLocale::system().language()).toStdString();
    options.seed = std::random_device{}();
}

} // namespace

int runOnDesktop(int argc, char** argv, const std::function<Ptr<Object>()>& buildApp) {
    auto parsed = parseCommandLine({argv + 1, argv + argc});
    if (const auto* early = std::get_if<EarlyExit>(&parsed)) {
        (early->status == 0 ? std::cout : std::cerr) << early->text << '\n';
        return early->status;
    }
    if (!hasDisplay()) {
        std::cerr << "briscola: there is no display; start it from a desktop, or over ssh -X\n";
        return 1;
    }

    // `QApplication` keeps a reference to this count, so it has to live as long. At 1, Qt sees the
    // program name and none of the app's arguments.
    int qtArgumentCount = 1;
    const QApplication qt(qtArgumentCount, argv);
    QApplication::setApplicationName("briscola");
    auto& options = std::get<LaunchOptions>(parsed);
    addDeviceFacts(options);

    const StopSignals stopSignals;
    QtClock clock;
    QtHttp http;
    QtSound sound;
    DesktopHost host;
    // Declared after the services, so it is destroyed before them.
    const Runtime run(options, {clock, http, sound, host});
    StageView window;
    const Ptr<Object> app = buildApp();
    // Sent once the app is built, so that listeners connected during `buildApp` hear it.
    application().invoked.notify(options.arguments);
    window.showAsPhone(columnFromEnvironment());

    const int status = QApplication::exec();
    application().exit();
    return status;
}

} // namespace briscola
