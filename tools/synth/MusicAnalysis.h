#pragma once
// Listens to a long stretch of music as it is rendered, keeping only what the checks need: its peak,
// the loudness of every 100 ms, its longest near-silence and a fingerprint of every grid step, from
// which the longest stretch that repeats is found (1 s windows that correlate almost perfectly with
// the windows at one same lag).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lh::synth {

struct MusicReport {
    double seconds = 0;
    double peakDb = 0;
    // The quietest and loudest 100 ms windows after the skipped start, in dB RMS.
    double quietestDb = 0, loudestDb = 0;
    // The longest run of samples below -60 dBFS after the skipped start.
    double longestGapSeconds = 0;
    // The longest stretch heard again later, where it starts, and how much later.
    double longestRepeatSeconds = 0;
    double repeatStartSeconds = 0;
    double repeatLagSeconds = 0;
};

class MusicAnalysis {
public:
    // `gridSamples`: the music's notes all start on this grid, so a stretch can only come again at a lag
    // of whole grid steps. `skipSamples`: the start (the first bar) left out of the loudness figures.
    MusicAnalysis(int sampleRate, int gridSamples, std::size_t skipSamples);

    void Add(std::span<const float> samples);

    // Two 1 s windows this alike (normalised correlation) count as the same music.
    static constexpr double kSameMusic = 0.95;
    // The repeat search compares every pair of grid steps: quadratic in the length.
    MusicReport Report() const;

private:
    void FinishStep();

    int rate, grid;
    std::size_t skip;
    std::size_t count = 0;
    double peak = 0;
    // 100 ms windows.
    std::size_t windowSamples, windowFill = 0;
    double windowSum = 0;
    std::vector<double> windowRms;
    std::size_t quietRun = 0, longestQuiet = 0;
    // Fingerprints: kDimensions random projections of each grid step's samples, dimension-major.
    std::vector<float> signs;  // grid x kDimensions of +1/-1
    std::vector<float> current;
    int stepFill = 0;
    std::vector<std::vector<float>> prints;  // [dimension][step]
};

}  // namespace lh::synth
