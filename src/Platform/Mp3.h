#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace briscola {

inline constexpr int kSampleRate = 44100;
inline constexpr int kSoundChannels = 2;

/// Left and right in turn, at kSampleRate.
using Samples = std::vector<std::int16_t>;

/// As much of `file` as can be decoded, up to about a minute: nothing of what is no MP3 file.
Samples decodeMp3(std::string_view file);

} // namespace briscola
