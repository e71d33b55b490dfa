#pragma once

#include "Platform/Sound.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

#include <map>
#include <optional>

namespace briscola {

/// Starts the multimedia library at the first sound, since that takes a while, and stays silent without a sound card.
class QtSound : public SoundOutput {
public:
    void decode(const std::string& url, const std::string& mp3) override;
    void play(const std::string& url, int times, double volume) override;

private:
    struct Clip {
        QAudioFormat format;
        QByteArray samples;
    };

    std::optional<bool> _hasSoundCard;
    std::map<std::string, Clip> _clips;
    /// The parent of every decoder and channel at work.
    QObject _workers;
};

} // namespace briscola
