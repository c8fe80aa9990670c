#pragma once

#include "Dsp.h"

#include <vector>

namespace lh::synth {

// Effects stand out over the music without using the last of the headroom the mixer needs.
inline constexpr double kEffectPeak = 0.8;
// The music sits well under the effects, so a click is heard over its loudest bars; the game can still
// scale it further.
inline constexpr double kMusicPeak = 0.45;

enum class Voice { MusicBox, Bass, Pad };

struct Note {
    int midiNote = 0;
    double startBeat = 0.0;
    double lengthBeats = 0.0;
    Voice voice = Voice::MusicBox;
    double velocity = 1.0;
};

struct Score {
    double beatsPerMinute = 0.0;
    int beatsPerBar = 0;
    int bars = 0;
    int tonicMidi = 0;
    std::vector<Note> notes;

    double LoopBeats() const { return static_cast<double>(beatsPerBar) * bars; }
    double SecondsPerBeat() const { return 60.0 / beatsPerMinute; }
};

Buffer MakeClick();
Buffer MakePop();

Score MakeMusicScore();
// The returned buffer is one period of an endless loop: playing it back to back has no seam.
Buffer RenderScore(const Score& score);
Buffer MakeMusic();

}  // namespace lh::synth
