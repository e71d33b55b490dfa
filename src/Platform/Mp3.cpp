#include "Platform/Mp3.h"

#include <mpg123.h>

#include <array>
#include <memory>

namespace briscola {

namespace {

constexpr std::size_t kMostSamples = std::size_t{60} * kSampleRate * kSoundChannels;

} // namespace

// Not QAudioDecoder: over GStreamer it races with its own source, and now and then loses a sound.
Samples decodeMp3(std::string_view file) {
    const std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> owner(mpg123_new(nullptr, nullptr), mpg123_delete);
    mpg123_handle* decoder = owner.get();
    // Every call below fails harmlessly without a decoder, and so does the first read after any failure.
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(decoder);
    mpg123_format(decoder, kSampleRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(decoder);
    mpg123_feed(decoder, reinterpret_cast<const unsigned char*>(file.data()), file.size());

    Samples samples;
    std::array<Samples::value_type, 4096> block{};
    int status = MPG123_OK;
    while ((status == MPG123_OK || status == MPG123_NEW_FORMAT) && samples.size() < kMostSamples) {
        std::size_t bytes = 0;
        status = mpg123_read(decoder, block.data(), sizeof block, &bytes);
        samples.insert(samples.end(), block.begin(), block.begin() + bytes / sizeof block[0]);
    }
    return samples;
}

} // namespace briscola
