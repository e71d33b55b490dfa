#include "Platform/Qt/QtSound.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>
#include <memory>

namespace briscola {

namespace {

/// Reads as `samples`, `times` over.
class RepeatingSamples : public QIODevice {
public:
    RepeatingSamples(QByteArray samples, int times, QObject* parent)
        : QIODevice(parent), _samples(std::move(samples)), _total(_samples.size() * times) {
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return _total - _read + QIODevice::bytesAvailable(); }

private:
    qint64 readData(char* data, qint64 wanted) override {
        const qint64 count = std::min(wanted, _total - _read);
        for (qint64 i = 0; i < count; ++i)
            data[i] = _samples.at(_read++ % _samples.size());
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

    QByteArray _samples;
    qint64 _total;
    qint64 _read = 0;
};

} // namespace

void QtSound::decode(const std::string& url, const std::string& mp3) {
    if (!_hasSoundCard)
        _hasSoundCard = !QMediaDevices::defaultAudioOutput().isNull();
    if (!*_hasSoundCard)
        return;

    auto* decoder = new QAudioDecoder(&_workers);
    auto* file = new QBuffer(decoder);
    file->setData(QByteArray::fromStdString(mp3));
    file->open(QIODevice::ReadOnly);

    const auto clip = std::make_shared<Clip>();
    QObject::connect(decoder, &QAudioDecoder::bufferReady, decoder, [decoder, clip] {
        const QAudioBuffer buffer = decoder->read();
        clip->format = buffer.format();
        clip->samples.append(buffer.constData<char>(), buffer.byteCount());
    });
    QObject::connect(decoder, &QAudioDecoder::finished, decoder, [this, decoder, clip, url] {
        _clips[url] = *clip;
        decoder->deleteLater();
    });
    QObject::connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), decoder, &QObject::deleteLater);
    decoder->setSourceDevice(file);
    decoder->start();
}

void QtSound::play(const std::string& url, int times, double volume) {
    const auto found = _clips.find(url);
    if (found == _clips.end() || found->second.samples.isEmpty())
        return;

    auto* channel = new QAudioSink(found->second.format, &_workers);
    QObject::connect(channel, &QAudioSink::stateChanged, channel, [channel](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            channel->deleteLater();
    });
    channel->setVolume(volume);
    channel->start(new RepeatingSamples(found->second.samples, times, channel));
}

} // namespace briscola
