/*
 * Measures loudness by sliding a window round a looped sound, and converts amplitudes to decibels.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace lh::synth {

double ToDb(double amplitude) {
    // The floor keeps silence finite: an amplitude of 0 gives -240 dB.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double LoudestWindowRms(std::span<const float> samples, std::size_t windowSamples, std::size_t hopSamples) {
    const std::size_t n = samples.size();
    if (n == 0 || windowSamples == 0) return 0.0;
    // A hop of 0 would never end the loop.
    hopSamples = std::max<std::size_t>(hopSamples, 1);
    double loudest = 0.0;
    for (std::size_t first = 0; first < n; first += hopSamples) {
        double sum = 0.0;
        for (std::size_t i = 0; i < windowSamples; ++i) {
            const double s = samples[(first + i) % n];
            sum += s * s;
        }
        // Sums of squares rank windows as their RMS would, so one root at the end is enough.
        loudest = std::max(loudest, sum);
    }
    return std::sqrt(loudest / static_cast<double>(windowSamples));
}

}  // namespace lh::synth
