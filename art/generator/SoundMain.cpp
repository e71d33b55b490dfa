#include "art/generator/Generator.h"
#include "art/generator/SoundMp3.h"
#include "art/generator/SoundTrack.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace briscola::art {
namespace {

// Every pitched sound is in C major, so that two which overlap still agree.
constexpr double kA3 = 220.00;
constexpr double kC4 = 261.63;
constexpr double kE4 = 329.63;
constexpr double kG4 = 392.00;
constexpr double kC5 = 523.25;
constexpr double kE5 = 659.26;
constexpr double kG5 = 783.99;
constexpr double kA5 = 880.00;
constexpr double kC6 = 1046.50;

/// A card meets the felt: the click of its edge, the slap of its face and the table's dull answer.
void snap(Track& track, double start, double level, double pitch) {
    track.addNoise(start, 3800 * pitch, 2600 * pitch, {level * 0.9, 0.0006, 0.005});
    track.addNoise(start + 0.004, 1300 * pitch, 700 * pitch, {level * 1.6, 0.001, 0.016});
    track.addTone(start + 0.004, 170 * pitch, {level * 0.14, 0.002, 0.016});
}

/// Cards slide over the felt, gathering speed for `length` seconds.
void slide(Track& track, double start, double length, double level) {
    track.addNoise(start, 1500, 3400, {level, length, 0.018});
}

/// A wooden bar under a soft mallet.
void mallet(Track& track, double start, double frequency, double level, double decay) {
    track.addTone(start, frequency, {level, 0.003, decay});
    track.addTone(start, frequency * 2, {level * 0.22, 0.003, decay / 2});
    track.addTone(start, frequency * 4, {level * 0.16, 0.002, decay / 5});
}

void playCard(Track& track) {
    slide(track, 0, 0.025, 0.16);
    snap(track, 0.028, 1, 1);
}

/// From across the table: a longer flight and a duller landing than the player's own card.
void receiveCard(Track& track) {
    slide(track, 0, 0.085, 0.2);
    snap(track, 0.09, 1, 0.68);
}

/// A riffle of the deck, then six cards dealt.
void deal(Track& track) {
    constexpr int kRiffleFlicks = 18;
    double time = 0;
    for (int flick = 0; flick < kRiffleFlicks; ++flick) {
        const double progress = double(flick) / kRiffleFlicks;
        track.addNoise(time, 2000 + 1400 * progress, 2000, {0.35 + 0.4 * progress, 0.001, 0.005});
        time += 0.024 - 0.01 * progress;
    }
    time += 0.1;
    for (const double pitch : {1.0, 0.86, 1.06, 0.9, 0.97, 0.8}) {
        slide(track, time, 0.04, 0.2);
        snap(track, time + 0.04, 0.7, pitch);
        time += 0.115;
    }
}

void winTrick(Track& track) {
    slide(track, 0, 0.1, 0.8);
    mallet(track, 0.09, kE5, 0.4, 0.06);
    mallet(track, 0.18, kC6, 0.45, 0.08);
}

void loseTrick(Track& track) {
    slide(track, 0, 0.1, 0.8);
    mallet(track, 0.09, kG4, 0.4, 0.06);
    mallet(track, 0.2, kE4, 0.4, 0.08);
}

/// A rising arpeggio that lands on a strummed chord.
void victory(Track& track) {
    double time = 0;
    for (const double note : {kG4, kC5, kE5, kG5}) {
        mallet(track, time, note, 0.8, 0.12);
        time += 0.11;
    }
    mallet(track, time + 0.11, kE5, 0.7, 0.08);
    time += 0.22;
    for (const double note : {kC4, kG4, kE5, kG5, kC6}) {
        mallet(track, time, note, note == kC6 ? 0.7 : 0.36, 0.24);
        time += 0.014;
    }
}

void refusal(Track& track) {
    mallet(track, 0, kC4, 1, 0.04);
    mallet(track, 0.12, kA3, 1, 0.055);
}

void timeWarning(Track& track) {
    mallet(track, 0, kA5, 1, 0.035);
    mallet(track, 0.15, kA5, 0.85, 0.05);
}

void silentLoop(Track& track) {
    track.addSilence(2);
}

struct Sound {
    std::string_view name;
    void (*compose)(Track&);
    double peak; ///< Well under 1, since sounds overlap and MP3 overshoots. Tones seem louder than snaps.
};

constexpr std::array<Sound, 9> kSounds{{
    {"tiracarta", playCard, 0.6},
    {"cartaricevuta", receiveCard, 0.5},
    {"distrcarte", deal, 0.5},
    {"miapresa", winTrick, 0.35},
    {"avvpresa", loseTrick, 0.3},
    {"vittoria", victory, 0.55},
    {"error", refusal, 0.4},
    {"timer", timeWarning, 0.35},
    {"backsound", silentLoop, 0},
}};

std::string makeSound(const Job& job) {
    const auto* sound = std::ranges::find(kSounds, job.name.stem().string(), &Sound::name);
    if (sound == kSounds.end())
        throw std::runtime_error("no such sound");
    Track track;
    sound->compose(track);
    return encodeMp3(track.normalised(sound->peak));
}

} // namespace
} // namespace briscola::art

int main(int argc, char** argv) {
    return briscola::art::generate(argc, argv, briscola::art::makeSound);
}
