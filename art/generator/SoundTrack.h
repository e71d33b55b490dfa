#pragma once

#include <random>
#include <span>
#include <vector>

namespace briscola::art {

constexpr int kSampleRate = 44100;

/// How loud a voice is over time, in seconds: a smooth rise to `level`, then an exponential fall.
struct Envelope {
    double level = 1;
    double attack = 0.002;
    double decay = 0.1; ///< The time in which the voice falls to about a third.
};

/// A mono recording that grows as voices are mixed into it. Times are in seconds, frequencies in hertz.
class Track {
public:
    void addTone(double start, double frequency, const Envelope& envelope);
    /// Noise in a wide band whose centre glides from one frequency to the other.
    void addNoise(double start, double fromFrequency, double toFrequency, const Envelope& envelope);
    void addSilence(double length);

    /// The mix, scaled so that its loudest sample is `peak`.
    std::vector<float> normalised(double peak) const;

private:
    std::span<double> _stretch(double start, double length);

    std::vector<double> _samples;
    std::minstd_rand _random; ///< Never seeded, so that every build sounds the same.
};

} // namespace briscola::art
