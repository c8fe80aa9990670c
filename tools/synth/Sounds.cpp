#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace lh::synth {

namespace {

// A wooden "tock" with body: the fundamental holds for about 40 ms before it dies away, so the click's
// energy as heard stands above the loudest moments of the music at the same peak. A strong octave and
// twelfth that hold nearly as long make it bright: most of its energy lies above the music box's band
// (E5 to C6), so the tune does not hide it. G5 is in the music's key, so the click never sounds out of tune.
constexpr double kClickSeconds = 0.1;
constexpr double kClickFundamentalHz = 783.99;
const Timbre kClickTimbre{
    .partials = {{1.0, 1.0, 0.012, 0.042}, {2.0, 0.5, 0.012, 0.034}, {3.0, 0.2, 0.01, 0.024}},
    .attackSeconds = 0.002,
    .releaseSeconds = 0.03,
};

// A bubble rings at a pitch that rises as it collapses; the faint filtered hiss is the film tearing.
constexpr double kPopSeconds = 0.13;
constexpr double kPopStartHz = 320.0;
constexpr double kPopEndHz = 1250.0;
constexpr double kPopSweepSeconds = 0.07;
constexpr double kPopDecaySeconds = 0.035;
constexpr double kPopAttackSeconds = 0.002;
constexpr double kPopReleaseSeconds = 0.03;
constexpr double kPopNoiseSeconds = 0.012;
constexpr double kPopNoiseAttackSeconds = 0.0005;
constexpr double kPopNoiseReleaseSeconds = 0.01;
constexpr double kPopNoiseGain = 0.2;
constexpr double kPopNoiseCutoffHz = 2500.0;
constexpr std::uint32_t kPopNoiseSeed = 0x5EED1234U;

}  // namespace

Buffer MakeClick() {
    Buffer click = RenderTone(kClickTimbre, kClickFundamentalHz, kClickSeconds, 1.0);
    NormaliseToPeak(click, kEffectPeak);
    return click;
}

Buffer MakePop() {
    Buffer pop(SecondsToSamples(kPopSeconds), 0.0F);
    const Envelope toneEnvelope{kPopAttackSeconds, kPopReleaseSeconds, kPopSeconds};
    const Envelope noiseEnvelope{kPopNoiseAttackSeconds, kPopNoiseReleaseSeconds, kPopNoiseSeconds};
    const double sweepRatio = kPopEndHz / kPopStartHz;
    NoiseSource noise(kPopNoiseSeed);
    OnePoleLowPass noiseFilter(kPopNoiseCutoffHz);
    double phase = 0.0;
    for (std::size_t i = 0; i < pop.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double sweepFraction = std::min(t / kPopSweepSeconds, 1.0);
        const double frequency = kPopStartHz * std::pow(sweepRatio, sweepFraction);
        const double tone = std::sin(phase) * std::exp(-t / kPopDecaySeconds) * toneEnvelope.GainAt(t);
        const double hiss = noiseFilter.Process(noise.Next()) * kPopNoiseGain * noiseEnvelope.GainAt(t);
        pop[i] = static_cast<float>(tone + hiss);
        phase = std::fmod(phase + 2.0 * std::numbers::pi * frequency / kSampleRate, 2.0 * std::numbers::pi);
    }
    NormaliseToPeak(pop, kEffectPeak);
    return pop;
}

}  // namespace lh::synth
