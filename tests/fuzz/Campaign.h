#pragma once

#include <functional>

namespace briscola::fuzz {

/// Runs `round` for the seeds below `quickSeeds`, naming each first, until one fails. The environment changes that:
/// BRISCOLA_FUZZ_SEED=N replays that seed alone, and BRISCOLA_FUZZ_SECONDS=S goes on for S seconds, from N if given.
void forEachSeed(unsigned quickSeeds, const std::function<void(unsigned seed)>& round);

/// A round that works for seconds on end without calling this has stalled, and ends the program with a stack trace.
/// Processor time is what counts, so a busy machine makes no difference.
void noteProgress();

} // namespace briscola::fuzz
