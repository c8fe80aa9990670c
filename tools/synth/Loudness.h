#pragma once
// Levels of a sound as the game plays it, in dB relative to full scale: what the ear compares when a
// click has to be heard over the music.

#include <cstddef>
#include <span>

namespace lh::synth {

double ToDb(double amplitude);

// The highest RMS of any window of `windowSamples` consecutive samples, the sound read as an endless
// loop (a window may run across the end into the start), tried every `hopSamples`.
double LoudestWindowRms(std::span<const float> samples, std::size_t windowSamples, std::size_t hopSamples);

}  // namespace lh::synth
