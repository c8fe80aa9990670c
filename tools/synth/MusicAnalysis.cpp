/*
 * Measures music as it streams in and looks for passages that return. Add updates the peak, the
 * loudness windows and the quiet runs sample by sample, and condenses each grid step into a short
 * vector of random projections. Report then compares those vectors with themselves at every lag
 * that leaves room for a window, which is far cheaper than comparing samples. Add may be called
 * with pieces of any size, since unfinished windows and steps carry over to the next call.
 */
#include "MusicAnalysis.h"

#include <algorithm>
#include <cmath>

#include "Loudness.h"

namespace lh::synth {

namespace {

constexpr double kLoudnessWindowSeconds = 0.1;
constexpr double kGapLevel = 0.001;  // -60 dBFS
constexpr double kRepeatWindowSeconds = 1.0;
// Random projections keep dot products on average (Johnson-Lindenstrauss): a handful of dimensions
// a step, times the steps of a window, tell equal windows from different ones.
constexpr std::size_t kDimensions = 24;

}  // namespace

MusicAnalysis::MusicAnalysis(int sampleRate, int gridSamples, std::size_t skipSamples)
    : rate(sampleRate),
      grid(gridSamples),
      skip(skipSamples),
      windowSamples(static_cast<std::size_t>(std::lround(kLoudnessWindowSeconds * sampleRate))),
      signs(static_cast<std::size_t>(gridSamples) * kDimensions),
      current(kDimensions, 0.0F),
      prints(kDimensions) {
    // A fixed start value gives the same signs in every analysis, so the same music always yields
    // the same report. The lowest bit of the generator picks the sign.
    std::uint32_t x = 0x2545F491U;
    for (float& s : signs) {
        x ^= x << 13U;
        x ^= x >> 17U;
        x ^= x << 5U;
        s = (x & 1U) ? 1.0F : -1.0F;
    }
}

void MusicAnalysis::Add(std::span<const float> samples) {
    for (const float sample : samples) {
        const double size = std::fabs(sample);
        peak = std::max(peak, size);
        // Skipping applies to the loudness windows and the quiet runs; the peak and the
        // fingerprints take in the music from its first sample.
        if (count >= skip) {
            windowSum += static_cast<double>(sample) * sample;
            // Windows lie end to end without overlap, 4410 samples each at 44100 Hz. One left
            // unfinished at the end does not enter the report.
            if (++windowFill == windowSamples) {
                windowRms.push_back(std::sqrt(windowSum / static_cast<double>(windowSamples)));
                windowSum = 0;
                windowFill = 0;
            }
            quietRun = size < kGapLevel ? quietRun + 1 : 0;
            longestQuiet = std::max(longestQuiet, quietRun);
        }
        // Every sample position within a step has its own row of signs, so equal steps give equal
        // sums, while the same sound shifted within the step does not.
        const float* row = &signs[static_cast<std::size_t>(stepFill) * kDimensions];
        for (std::size_t d = 0; d < kDimensions; ++d) current[d] += row[d] * sample;
        if (++stepFill == grid) FinishStep();
        ++count;
    }
}

void MusicAnalysis::FinishStep() {
    for (std::size_t d = 0; d < kDimensions; ++d) {
        // Stored by dimension, not by step, so that Report can run along one dimension in
        // contiguous memory.
        prints[d].push_back(current[d]);
        current[d] = 0;
    }
    stepFill = 0;
}

MusicReport MusicAnalysis::Report() const {
    MusicReport report;
    report.seconds = static_cast<double>(count) / rate;
    report.peakDb = ToDb(peak);
    if (!windowRms.empty()) {
        const auto [quietest, loudest] = std::minmax_element(windowRms.begin(), windowRms.end());
        report.quietestDb = ToDb(*quietest);
        report.loudestDb = ToDb(*loudest);
    }
    report.longestGapSeconds = static_cast<double>(longestQuiet) / rate;

    const std::size_t steps = prints[0].size();
    const auto window = static_cast<std::size_t>(std::max<long>(1, std::lround(kRepeatWindowSeconds * rate / grid)));
    // A repeat needs two windows that do not overlap; shorter music keeps the default repeat
    // figures.
    if (steps < 2 * window) return report;
    // Each step's energy, and running sums of it, for the windows' norms.
    std::vector<double> energy(steps + 1, 0.0);
    for (std::size_t s = 0; s < steps; ++s) {
        double e = 0;
        for (std::size_t d = 0; d < kDimensions; ++d) e += static_cast<double>(prints[d][s]) * prints[d][s];
        energy[s + 1] = energy[s] + e;
    }
    std::vector<float> dots(steps);
    std::size_t longest = 0, longestStart = 0, longestLag = 0;
    // The work grows with the square of the number of steps, which matters for long pieces.
    for (std::size_t lag = 1; lag + window <= steps; ++lag) {
        const std::size_t pairs = steps - lag;
        std::fill_n(dots.begin(), pairs, 0.0F);
        for (std::size_t d = 0; d < kDimensions; ++d) {
            const float* a = prints[d].data();
            const float* b = a + lag;
            for (std::size_t s = 0; s < pairs; ++s) dots[s] += a[s] * b[s];
        }
        double sum = 0;
        for (std::size_t s = 0; s < window; ++s) sum += dots[s];
        std::size_t run = 0;
        for (std::size_t s = 0; s + window <= pairs; ++s) {
            // Slides the window by one step: the new last product comes in and the old first one
            // goes out, so no window is summed afresh.
            if (s > 0) sum += dots[s + window - 1] - dots[s - 1];
            const double normA = energy[s + window] - energy[s];
            const double normB = energy[s + lag + window] - energy[s + lag];
            const double norms = std::sqrt(normA * normB);
            // This is the cosine test without a division. Two silent windows have norm 0 and would
            // pass the comparison, so they are ruled out first.
            const bool same = norms > 0 && sum >= kSameMusic * norms;
            run = same ? run + 1 : 0;
            // Matching windows in a row overlap: with 8 steps to a window, 3 of them cover 3 + 8 -
            // 1 = 10 steps. The strict comparison keeps the smallest lag among repeats of equal
            // length.
            if (run > 0 && run + window - 1 > longest) {
                longest = run + window - 1;
                // `s` is the start of the run's latest window, so a run of 3 ending at step 12
                // began at step 10.
                longestStart = s + 1 - run;
                longestLag = lag;
            }
        }
    }
    report.longestRepeatSeconds = static_cast<double>(longest * static_cast<std::size_t>(grid)) / rate;
    report.repeatStartSeconds = static_cast<double>(longestStart * static_cast<std::size_t>(grid)) / rate;
    report.repeatLagSeconds = static_cast<double>(longestLag * static_cast<std::size_t>(grid)) / rate;
    return report;
}

}  // namespace lh::synth
