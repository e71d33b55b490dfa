/*
 * Turns the launch arguments into `LaunchOptions`, or into an `EarlyExit` with a text to print.
 * Each entry of `kOptions` ties a name to a setter, which stores the value first and then tells
 * whether it is acceptable; after a refusal the half-filled options are dropped. Parsing runs left
 * to right and ends at the first error, `--help` or `--version`.
 */
#include "Platform/CommandLine.h"

#include "Platform/Application.h"
#include "Platform/Http.h"
#include "Platform/Qt/Convert.h"
#include "common/Text.h"

#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <array>

namespace briscola {

namespace {

constexpr int kUsageError = 2;
constexpr int kMinSide = 240;
constexpr int kMaxSide = 4096;

constexpr std::string_view kHelp = R"(Usage: briscola [quorvali_debug=1] [OPTION]...
Play Briscola online. The window is the phone: resize it to rotate, and press Escape for Back.

  --server URL        the game server (http://127.0.0.1:8080/briscola/); https unless it is on this machine
  --profile DIR       where the account and the counters are kept
  --size WxH          the size of the screen (720x1280)
  --platform AND|IOS  behave as on that kind of phone
  --help, --version)";

bool setServer(LaunchOptions& options, const std::string& value) {
    const QUrl url(toQt(value));
    // A host name other than localhost makes an invalid `QHostAddress`, which is no loopback, so
    // it needs https.
    const bool loopback = url.host() == u"localhost" || QHostAddress(url.host()).isLoopback();
    options.serverAddress = value.ends_with('/') ? value : value + "/";
    // A token travels at sign-in.
    return isWebAddress(value) && (url.scheme() == u"https" || loopback);
}

bool setProfile(LaunchOptions& options, const std::string& value) {
    options.profileDirectory = value;
    return !value.empty();
}

// "720" alone would fill both sides with 720, so the number of parts is checked as well. "239x800"
// fails on its shorter side.
bool setSize(LaunchOptions& options, const std::string& value) {
    const auto sides = split(value, 'x');
    options.stageWidth = toInt(toReal(sides.front()));
    options.stageHeight = toInt(toReal(sides.back()));
    return sides.size() == 2 && std::min(options.stageWidth, options.stageHeight) >= kMinSide &&
           std::max(options.stageWidth, options.stageHeight) <= kMaxSide;
}

bool setPlatform(LaunchOptions& options, const std::string& value) {
    options.platform = value;
    return value == "AND" || value == "IOS";
}

struct Option {
    std::string_view name;
    bool (*set)(LaunchOptions&, const std::string&);
    // Completes the error message "briscola: NAME needs ...".
    std::string_view needs;
};

constexpr std::array kOptions{
    Option{"--server", setServer, "an https address, or an http address on this machine"},
    Option{"--profile", setProfile, "a directory"},
    Option{"--size", setSize, "WIDTHxHEIGHT, each from 240 to 4096"},
    Option{"--platform", setPlatform, "AND or IOS"},
};

} // namespace

std::variant<LaunchOptions, EarlyExit> parseCommandLine(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (*argument == "--help")
            return EarlyExit{std::string(kHelp)};
        if (*argument == "--version")
            return EarlyExit{"briscola " + Application::version()};
        // Kept in their order for the app, wherever they stand among the options.
        if (!argument->starts_with('-')) {
            options.arguments.push_back(*argument);
            continue;
        }
        // The whole argument must match, so "--size=720x1280" is an unknown option.
        const auto option = std::ranges::find(kOptions, *argument, &Option::name);
        if (option == kOptions.end())
            return EarlyExit{"briscola: unknown option " + *argument + " (see --help)", kUsageError};
        // Steps on to the value, and looks at it only if there is one. It is taken as it is, even
        // with a leading dash: in "--profile --help" the directory is "--help". Of a repeated
        // option the last value stays.
        if (++argument == arguments.end() || !option->set(options, *argument))
            return EarlyExit{"briscola: " + std::string(option->name) + " needs " + std::string(option->needs),
                             kUsageError};
    }
    return options;
}

} // namespace briscola
