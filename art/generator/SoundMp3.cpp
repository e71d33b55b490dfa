/*
 * Encodes mono samples with LAME into one string, at a constant bit rate and without changing the
 * sample rate. Calls from several threads take turns, because the lock is held for the whole
 * encoding.
 */
#include "art/generator/SoundMp3.h"

#include <lame/lame.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace briscola::art {
namespace {

constexpr int kKilobitsPerSecond = 96;
constexpr std::size_t kFlushBytes = 7200;

int checked(int result) {
    if (result < 0)
        throw std::runtime_error("cannot encode the MP3");
    return result;
}

} // namespace

std::string encodeMp3(std::span<const float> samples) {
    // Every encoder fills the same global tables when it starts.
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);

    const std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_brate(lame.get(), kKilobitsPerSecond);
    // That tag is a frame at the start which has to be filled in after encoding, and the output
    // here is only appended to.
    lame_set_bWriteVbrTag(lame.get(), 0);
    checked(lame_init_params(lame.get()));

    // LAME needs at most 1.25 bytes a sample plus 7200, so even then 7200 bytes remain for the
    // flush. One second takes 44100 * 2 + 14400 = 102600 bytes.
    std::vector<unsigned char> file(samples.size() * 2 + 2 * kFlushBytes);
    int size = checked(
        lame_encode_buffer_ieee_float(lame.get(), samples.data(), nullptr, samples.size(), file.data(), file.size()));
    // The encoder holds back its last frames, and without the flush the end of the sound would be
    // lost.
    size += checked(lame_encode_flush(lame.get(), file.data() + size, kFlushBytes));
    return {file.begin(), file.begin() + size};
}

} // namespace briscola::art
