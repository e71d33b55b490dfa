/*
 * Synthesises sounds by adding voices into one growing buffer of doubles. Each voice asks
 * `_stretch` for its part of the buffer, shapes a sine or filtered noise with its envelope, and
 * adds to what is there, so voices may overlap. Levels may pass 1 while mixing; `normalised` sets
 * the final loudness and converts to float.
 */
#include "art/generator/SoundTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace briscola::art {
namespace {

using std::numbers::pi;

/// After this many decay times a voice is 52 dB down, and can stop without a click.
constexpr double kAudibleDecays = 6;

// With an attack of 0.002 and a decay of 0.1 this gives 0.602 seconds, or 26548 samples.
double lengthOf(const Envelope& envelope) {
    return envelope.attack + kAudibleDecays * envelope.decay;
}

// The rise is half a cosine wave, from 0 to `level`. Both formulas give `level` at the end of the
// attack, so there is no jump between them.
double gainAt(const Envelope& envelope, double time) {
    if (time < envelope.attack)
        return envelope.level * (1 - std::cos(pi * time / envelope.attack)) / 2;
    return envelope.level * std::exp((envelope.attack - time) / envelope.decay);
}

/// A state-variable band-pass filter, which stays stable while its centre moves.
class BandPass {
public:
    // Call this once per sample, in order, since the two fields carry the filter's state to the
    // next call. The gain is worked out anew each time, which lets the centre move. The centre
    // must stay between 0 and half the sample rate, where the tangent has its pole.
    double next(double input, double centre) {
        constexpr double kDamping = 1.1;
        const double gain = std::tan(pi * centre / kSampleRate);
        const double band = (_band + gain * (input - _low)) / (1 + gain * (gain + kDamping));
        _band = 2 * band - _band;
        _low += 2 * gain * band;
        return band;
    }

private:
    double _band = 0;
    double _low = 0;
};

} // namespace

void Track::addTone(double start, double frequency, const Envelope& envelope) {
    double time = 0;
    for (double& sample : _stretch(start, lengthOf(envelope))) {
        sample += gainAt(envelope, time) * std::sin(2 * pi * frequency * time);
        time += 1.0 / kSampleRate;
    }
}

void Track::addNoise(double start, double fromFrequency, double toFrequency, const Envelope& envelope) {
    // One filter alone leaves a hiss far above its centre.
    BandPass first;
    BandPass second;
    const double length = lengthOf(envelope);
    double time = 0;
    for (double& sample : _stretch(start, length)) {
        // The generator yields 1 up to its maximum, which this maps to just above -1 up to 1. Its
        // state runs on from voice to voice, so adding a noise changes the noises after it.
        const double white = 2 * double(_random()) / std::minstd_rand::max() - 1;
        const double centre = std::lerp(fromFrequency, toFrequency, time / length);
        sample += gainAt(envelope, time) * second.next(first.next(white, centre), centre);
        time += 1.0 / kSampleRate;
    }
}

// Extends the track from its present end, unlike the voices, which are placed by their start time.
void Track::addSilence(double length) {
    _samples.resize(_samples.size() + std::size_t(length * kSampleRate));
}

std::vector<float> Track::normalised(double peak) const {
    double loudest = 0;
    for (const double sample : _samples)
        loudest = std::max(loudest, std::abs(sample));
    // A silent track stays silent, and the division by zero is avoided.
    const double scale = loudest > 0 ? peak / loudest : 0;

    std::vector<float> result(_samples.size());
    std::ranges::transform(_samples, result.begin(), [scale](double sample) { return float(sample * scale); });
    return result;
}

std::span<double> Track::_stretch(double start, double length) {
    const auto first = std::size_t(start * kSampleRate);
    const auto count = std::size_t(length * kSampleRate);
    // Taking the larger size keeps a short early voice from cutting off a longer one. Added
    // samples are 0, ready to be mixed into.
    _samples.resize(std::max(_samples.size(), first + count));
    return std::span(_samples).subspan(first, count);
}

} // namespace briscola::art
