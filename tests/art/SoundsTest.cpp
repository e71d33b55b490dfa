/*
 * Decodes the embedded MP3 sounds with mpg123 and measures their length and loudness. All are
 * brought to one format, mono floating point at a fixed rate, so that a sample count stands for a
 * duration and peak gives comparable levels. The effects must differ from each other, and the
 * looped sound must be pure silence.
 */
#include "ArtFiles.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace briscola {
namespace {

constexpr int kRate = 44100;

/// Decodes to floating point, where a sample that would clip shows as one beyond 1.
std::vector<float> decode(const std::string& name) {
    const std::string_view file = artFile("sound/" + name + ".mp3");
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> decoder(mpg123_new(nullptr, nullptr), mpg123_delete);
    // Clearing the accepted formats first leaves the one added next as the only choice, so the
    // decoder has to convert to it.
    mpg123_format_none(decoder.get());
    mpg123_format(decoder.get(), kRate, MPG123_MONO, MPG123_ENC_FLOAT_32);
    mpg123_open_feed(decoder.get());
    mpg123_feed(decoder.get(), reinterpret_cast<const unsigned char*>(file.data()), file.size());

    // Room for ten seconds, well over the longest effect allowed.
    std::vector<float> samples(std::size_t(10) * kRate);
    std::size_t bytes = 0;
    // The decoder announces the format once before it delivers audio. This empty read takes that
    // notice, so the next read can return samples.
    EXPECT_EQ(mpg123_read(decoder.get(), nullptr, 0, &bytes), MPG123_NEW_FORMAT) << name;
    // Asking for more input means that the whole file was used up before the buffer was full.
    EXPECT_EQ(mpg123_read(decoder.get(), samples.data(), samples.size() * sizeof(float), &bytes), MPG123_NEED_MORE);
    samples.resize(bytes / sizeof(float));
    return samples;
}

float peak(std::span<const float> samples) {
    float loudest = 0;
    for (const float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

TEST(Sounds, AreShortPromptAudibleAndUnclippedAndEndWithoutAClick) {
    const struct {
        const char* name;
        double longestSeconds;
    } sounds[] = {{"tiracarta", 0.3}, {"cartaricevuta", 0.3}, {"distrcarte", 1.5}, {"miapresa", 0.8},
                  {"avvpresa", 0.8},  {"vittoria", 2.5},      {"error", 0.6},      {"timer", 0.6}};
    constexpr std::size_t kTenthOfASecond = kRate / 10;
    std::set<std::vector<float>> heard;
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.name);
        const std::vector<float> samples = decode(sound.name);
        // The spans below need at least 4410 samples, so a shorter sound must end the test here.
        ASSERT_GT(samples.size(), kTenthOfASecond);
        // A limit of 0.3 seconds allows fewer than 13230 samples.
        EXPECT_LT(samples.size(), sound.longestSeconds * kRate);
        EXPECT_GT(peak(samples), 0.2);
        EXPECT_LT(peak(samples), 0.8);
        EXPECT_GT(peak(std::span(samples).first(kTenthOfASecond)), 0.02);
        // The last 2205 samples, a twentieth of a second, must have faded almost to nothing;
        // stopping at a higher level would click.
        EXPECT_LT(peak(std::span(samples).last(kTenthOfASecond / 2)), 0.01);
        EXPECT_TRUE(heard.insert(samples).second) << "the same as another sound";
    }
}

TEST(Sounds, TheLoopIsSilent) {
    const std::vector<float> samples = decode("backsound");
    EXPECT_GT(samples.size(), kRate);
    EXPECT_EQ(peak(samples), 0);
}

} // namespace
} // namespace briscola
