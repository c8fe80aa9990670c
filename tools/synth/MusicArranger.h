#pragma once
// Makes an endless piece of the score, one bar at a time: which phrase comes next, which voice sings
// it over which accompaniment, with small changes to its notes and rhythm and rests here and there,
// all drawn from one seed, so the same seed gives the same music.

#include <array>
#include <cstdint>
#include <vector>

#include "MusicScore.h"

namespace lh::synth {

// One note to play, placed on the grid of sixteenths of its bar.
struct MusicEvent {
    MusicVoice voice = MusicVoice::MusicBox;
    bool melody = false;  // the melody takes the echo; the accompaniment does not
    int midi = 0;
    int startStep = 0;
    int lengthSteps = 0;
    float velocity = 1;
};

struct ArrangedBar {
    std::vector<MusicEvent> events;  // by start step
    float echo = 0;                  // how loud the melody's echo is in this bar
};

class MusicArranger {
public:
    // The score must outlive the arranger. All storage is taken here: NextBar never allocates.
    MusicArranger(const MusicScore& score, std::uint64_t seed);

    // The next bar of the piece; valid until the next call.
    const ArrangedBar& NextBar();

    // The index of the phrase the last bar came from, or -1 for a bar between phrases.
    int PhraseOfLastBar() const { return lastPhrase; }

private:
    double Real();  // in [0, 1)
    int Below(int bound);
    bool Chance(double probability) { return Real() < probability; }

    void PlanPhrase();
    void DrawRendition();
    void AddMelodyBar(ArrangedBar& bar, const std::vector<ScoreNote>& notes, bool lastBar);
    void AddAccompaniment(ArrangedBar& bar, const ScoreChord& chord);
    int Neighbour(int midi);
    std::uint64_t BarHash(const ArrangedBar& bar) const;
    // Hashes each planned bar, and the stretch it ends (with the bars before it).
    void HashPlan();
    // True when the planned bars, after those already played, would repeat a stretch heard before.
    bool PlanRepeatsHistory() const;

    const MusicScore& score;
    std::uint64_t state;

    // What the phrase being planned is sung with.
    int phrase = -1;
    int voice = 0;
    int accompaniment = 0;
    int octave = 0;
    float echo = 0;
    bool interlude = false;

    std::vector<ArrangedBar> planned;  // the bars of the phrase in play
    std::size_t plannedCount = 0;
    std::size_t next = 0;
    std::vector<int> plannedPhrase;
    std::vector<std::uint64_t> planBars, planStretches;
    int lastPhrase = -1;

    // Hashes of the last bars played, and of every stretch of kRepeatBars bars played, oldest first.
    std::vector<std::uint64_t> recentBars;
    std::vector<std::uint64_t> stretches;
    std::size_t stretchCount = 0;
    std::size_t stretchNext = 0;
};

}  // namespace lh::synth
