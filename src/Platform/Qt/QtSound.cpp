#include "Platform/Qt/QtSound.h"

#include "Platform/Mp3.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <algorithm>
#include <map>
#include <optional>

namespace briscola {

namespace {

constexpr qint64 kBufferMicroseconds = 100'000;
/// A channel reports its end once it has read the last sample, not played it, so silence has to follow the sound.
constexpr qint64 kSilenceMicroseconds = 500'000;

QAudioFormat sampleFormat() {
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(kSoundChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

/// Reads as `samples`, `times` over, and then silence.
class RepeatingSamples : public QIODevice {
public:
    RepeatingSamples(QByteArray samples, int times, QObject* parent)
        : QIODevice(parent), _samples(std::move(samples)), _audible(_samples.size() * times),
          _total(_audible + sampleFormat().bytesForDuration(kSilenceMicroseconds)) {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return _total - _read + QIODevice::bytesAvailable(); }

private:
    qint64 readData(char* data, qint64 wanted) override {
        const qint64 count = std::min(wanted, _total - _read);
        for (qint64 i = 0; i < count; ++i, ++_read)
            data[i] = _read < _audible ? _samples.at(_read % _samples.size()) : '\0';
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

    QByteArray _samples;
    qint64 _audible;
    qint64 _total;
    qint64 _read = 0;
};

bool findSoundCard() {
    // The library warns when it finds no sound server, which for this app is nothing to report.
    QLoggingCategory& log = *QLoggingCategory::defaultCategory();
    const bool warned = log.isWarningEnabled();
    log.setEnabled(QtWarningMsg, false);
    const bool found = !QMediaDevices::defaultAudioOutput().isNull();
    log.setEnabled(QtWarningMsg, warned);
    return found;
}

} // namespace

/// The parent of every channel at work.
class QtSound::Player : public QObject {
public:
    /// The library may abort when a channel is deleted while it plays. Deleting one also delivers pending events, so it
    /// has to happen while this object is whole.
    ~Player() override {
        while (auto* channel = findChild<QAudioSink*>()) {
            channel->stop();
            delete channel;
        }
    }

    void decode(const std::string& url, const std::string& mp3) {
        if (!_hasSoundCard)
            _hasSoundCard = findSoundCard();
        if (!*_hasSoundCard)
            return;

        if (const Samples samples = decodeMp3(mp3); !samples.empty())
            _sounds[url] = QByteArray(reinterpret_cast<const char*>(samples.data()),
                                      static_cast<qsizetype>(samples.size() * sizeof samples[0]));
    }

    void play(const std::string& url, int times, double volume) {
        const auto found = _sounds.find(url);
        if (found == _sounds.end())
            return;

        auto* channel = new QAudioSink(sampleFormat(), this);
        auto* source = new RepeatingSamples(found->second, times, channel);
        const auto onStateChanged = [channel, source](QAudio::State state) {
            if (state == QAudio::StoppedState)
                channel->deleteLater();
            // A channel is also idle for a moment when a busy machine has let it run dry.
            else if (state == QAudio::IdleState && source->atEnd())
                channel->stop();
        };
        connect(channel, &QAudioSink::stateChanged, channel, onStateChanged, Qt::QueuedConnection);
        channel->setBufferSize(sampleFormat().bytesForDuration(kBufferMicroseconds));
        channel->setVolume(volume);
        channel->start(source);
        if (channel->error() != QAudio::NoError)
            channel->deleteLater();
    }

private:
    std::optional<bool> _hasSoundCard;
    std::map<std::string, QByteArray> _sounds;
};

QtSound::~QtSound() {
    _thread.quit();
    _thread.wait();
}

void QtSound::decode(const std::string& url, const std::string& mp3) {
    QMetaObject::invokeMethod(&player(), [this, url, mp3] { _player->decode(url, mp3); });
}

void QtSound::play(const std::string& url, int times, double volume) {
    QMetaObject::invokeMethod(&player(), [this, url, times, volume] { _player->play(url, times, volume); });
}

QtSound::Player& QtSound::player() {
    if (!_player) {
        _player = new Player;
        _player->moveToThread(&_thread);
        QObject::connect(&_thread, &QThread::finished, _player, &QObject::deleteLater);
        _thread.start();
    }
    return *_player;
}

} // namespace briscola
