#pragma once

#include "Dsp.h"

namespace lh::synth {

// Effects stand out over the music without using the last of the headroom the mixer needs.
inline constexpr double kEffectPeak = 0.8;

Buffer MakeClick();
Buffer MakePop();

}  // namespace lh::synth
