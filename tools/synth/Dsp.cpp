/*
 * Turns a timbre into samples and offers the small signal tools that go with it. RenderTone adds
 * up decaying sines, one per partial, and then lays a single envelope over the sum. The noise
 * source and the low-pass filter carry state from one sample to the next, so their output depends
 * on the order of calls. The level functions work on whole buffers.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lh::synth {

namespace {

constexpr int kMidiA4 = 69;
constexpr double kFrequencyA4 = 440.0;
constexpr double kSemitonesPerOctave = 12.0;
// Partials close to Nyquist would alias into audible whistles; leave a margin.
constexpr double kHighestPartialHz = 0.45 * kSampleRate;

double RaisedCosineRise(double fraction) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * fraction);
}

}  // namespace

// Negative lengths count as zero; 0.01 s gives 441 samples.
std::size_t SecondsToSamples(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
}

// Equal temperament around A4: note 81 lies twelve semitones above 69 and gives 880 Hz, note 57
// gives 220 Hz.
double MidiToFrequency(int midiNote) {
    return kFrequencyA4 * std::pow(2.0, (midiNote - kMidiA4) / kSemitonesPerOctave);
}

double Envelope::GainAt(double seconds) const {
    if (seconds <= 0.0 || seconds >= lengthSeconds) {
        return 0.0;
    }
    // Attack and release multiply, so in a sound too short for both they overlap without a jump. A
    // zero attack or release never reaches its division, because the early return has already
    // dealt with the times that would.
    double gain = 1.0;
    if (seconds < attackSeconds) {
        gain *= RaisedCosineRise(seconds / attackSeconds);
    }
    const double releaseStart = lengthSeconds - releaseSeconds;
    if (seconds > releaseStart) {
        gain *= RaisedCosineRise((lengthSeconds - seconds) / releaseSeconds);
    }
    return gain;
}

Buffer RenderTone(const Timbre& timbre, double frequency, double lengthSeconds, double gain) {
    const Envelope envelope{timbre.attackSeconds, timbre.releaseSeconds, lengthSeconds};
    Buffer out(SecondsToSamples(lengthSeconds), 0.0F);
    for (const Partial& partial : timbre.partials) {
        const double partialHz = frequency * partial.frequencyRatio;
        // At 44100 Hz the limit is 19845 Hz; a partial at or above it is left out, not moved.
        if (partialHz >= kHighestPartialHz) {
            continue;
        }
        const double phaseStep = 2.0 * std::numbers::pi * partialHz / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // The clamp keeps the factor at 1 until the hold is over. With a hold of 0.02 s and a
            // decay of 0.1 s, the partial is down to 1/e at 0.12 s.
            const double decay = std::exp(-std::max(t - partial.holdSeconds, 0.0) / partial.decaySeconds);
            out[i] +=
                static_cast<float>(partial.amplitude * decay * std::sin(phaseStep * static_cast<double>(i)));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= static_cast<float>(gain * envelope.GainAt(static_cast<double>(i) / kSampleRate));
    }
    return out;
}

// Zero is a fixed point of the shifts and xors below and would yield the same value for ever, so
// it is replaced by 1.
NoiseSource::NoiseSource(std::uint32_t seed) : state(seed == 0 ? 1U : seed) {}

float NoiseSource::Next() {
    state ^= state << 13U;
    state ^= state >> 17U;
    state ^= state << 5U;
    constexpr double kMaxState = 4294967295.0;
    return static_cast<float>(2.0 * (static_cast<double>(state) / kMaxState) - 1.0);
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz)
    : coefficient(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate)) {}

float OnePoleLowPass::Process(float input) {
    // Moves the memory a fixed share of the way towards the input. That share is worked out for
    // kSampleRate, so the cutoff holds for samples at that rate.
    memory += coefficient * (input - memory);
    return static_cast<float>(memory);
}

void NormaliseToPeak(std::span<float> samples, double targetPeak) {
    const double peak = Peak(samples);
    // Silence has no peak to scale from and stays as it is.
    if (peak <= 0.0) {
        return;
    }
    const auto scale = static_cast<float>(targetPeak / peak);
    for (float& sample : samples) {
        sample *= scale;
    }
}

double Peak(std::span<const float> samples) {
    double peak = 0.0;
    for (const float sample : samples) {
        peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    return peak;
}

double Rms(std::span<const float> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace lh::synth
