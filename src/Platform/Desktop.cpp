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
#include <QStandardPaths>
#include <QUrl>

#include <iostream>
#include <random>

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
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

/// A launcher that opens several windows tells each its place: BRISCOLA_WINDOW=2/4 is the second of four.
ScreenColumn columnFromEnvironment() {
    const QString place = qEnvironmentVariable("BRISCOLA_WINDOW");
    const int number = place.section('/', 0, 0).toInt();
    const int count = place.section('/', 1).toInt();
    return number >= 1 && number <= count ? ScreenColumn{number - 1, count} : ScreenColumn{};
}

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

    int qtArgumentCount = 1;
    const QApplication qt(qtArgumentCount, argv);
    QApplication::setApplicationName("briscola");
    auto& options = std::get<LaunchOptions>(parsed);
    addDeviceFacts(options);

    QtClock clock;
    QtHttp http;
    QtSound sound;
    DesktopHost host;
    const Runtime run(options, {clock, http, sound, host});
    StageView window;
    const Ptr<Object> app = buildApp();
    application().invoked.notify(options.arguments);
    window.showAsPhone(columnFromEnvironment());

    const int status = QApplication::exec();
    application().exit();
    return status;
}

} // namespace briscola
