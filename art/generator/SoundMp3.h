#pragma once

#include "art/generator/SoundTrack.h"

#include <span>
#include <string>

namespace briscola::art {

/// A mono MP3 file of `samples`, which lie between -1 and 1.
std::string encodeMp3(std::span<const float> samples);

} // namespace briscola::art
