#pragma once

#include "Platform/Clock.h"

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

namespace briscola {

class HttpTransport;
class SoundOutput;

/// What the operating system does for the app besides time, network and sound.
class Host {
public:
    virtual ~Host() = default;

    virtual void openUrl(const std::string& url) = 0;
    virtual void trace(const std::string& line) = 0;
    virtual void quit() = 0;
};

/// The facts of one run.
struct LaunchOptions {
    /// Ends in "/".
    std::string serverAddress = "http://127.0.0.1:8080/briscola/";
    std::string profileDirectory;
    int stageWidth = 720;
    int stageHeight = 1280;
    /// The first three letters of the runtime version text.
    std::string platform = "DSK";
    std::string language = "it";
    std::vector<std::string> arguments;
    std::uint64_t seed = 0;
    /// Big pictures are decoded before they are painted. A run that seldom paints does better without.
    bool decodesAhead = true;
};

/// One run of the app: its connections to the outside and all of its class-wide state. There is one at a time.
class Runtime {
public:
    struct Backends {
        Clock& clock;
        HttpTransport& http;
        SoundOutput& sound;
        Host& host;
    };

    Runtime(LaunchOptions options, Backends backends);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    const LaunchOptions& options() const { return _options; }
    Clock& clock() const { return _backends.clock; }
    HttpTransport& http() const { return _backends.http; }
    SoundOutput& sound() const { return _backends.sound; }
    Host& host() const { return _backends.host; }

private:
    template <class T>
    friend T& perRun();
    void* findState(std::type_index type) const;
    void* addState(std::type_index type, std::shared_ptr<void> state);

    LaunchOptions _options;
    Backends _backends;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _states;
};

Runtime& runtime();

/// The one T of this run, made at its first use. Class-wide state lives here and never in a static variable: it ends
/// with the run, so every test starts from a fresh app.
template <class T>
T& perRun() {
    void* state = runtime().findState(typeid(T));
    return *static_cast<T*>(state ? state : runtime().addState(typeid(T), std::make_shared<T>()));
}

/// In [0, 1). The launch options' seed decides the whole sequence.
double randomUnit();

} // namespace briscola
