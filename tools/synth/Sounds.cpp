#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>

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

constexpr double kBeatsPerMinute = 100.0;
constexpr int kBeatsPerBar = 4;
constexpr int kTonic = 60;

struct VoiceSound {
    Timbre timbre;
    // How long a note keeps ringing after its written length before its release ends it.
    double ringSeconds;
    double gain;
};

const VoiceSound kMusicBox{
    .timbre = {.partials = {{1.0, 1.0, 0.55}, {2.0, 0.28, 0.22}, {3.0, 0.08, 0.1}, {4.2, 0.04, 0.04}},
               .attackSeconds = 0.004,
               .releaseSeconds = 0.08},
    .ringSeconds = 0.4,
    .gain = 1.0,
};
const VoiceSound kBass{
    .timbre = {.partials = {{1.0, 1.0, 0.9}, {2.0, 0.35, 0.35}, {3.0, 0.12, 0.2}},
               .attackSeconds = 0.02,
               .releaseSeconds = 0.1},
    .ringSeconds = 0.15,
    .gain = 0.5,
};
const VoiceSound kPad{
    .timbre = {.partials = {{1.0, 1.0, 0.5}, {2.0, 0.15, 0.3}},
               .attackSeconds = 0.03,
               .releaseSeconds = 0.08},
    .ringSeconds = 0.1,
    .gain = 0.18,
};

// The echo repeats the melody a dotted eighth later, like a music box in a small room.
constexpr double kEchoDelayBeats = 0.75;
constexpr float kEchoGains[] = {0.28F, 0.1F};

constexpr double kDownbeatVelocity = 1.0;
constexpr double kOffbeatVelocity = 0.85;

constexpr int kRest = -1;
constexpr int kC5 = 72;
constexpr int kD5 = 74;
constexpr int kE5 = 76;
constexpr int kG5 = 79;
constexpr int kA5 = 81;
constexpr int kC6 = 84;

struct Step {
    int midiNote;
    double beats;
};

using Bar = std::vector<Step>;

const std::vector<Bar> kMelody = {
    {{kE5, 1}, {kG5, 1}, {kA5, 0.5}, {kG5, 0.5}, {kE5, 1}},
    {{kC6, 1}, {kA5, 1}, {kG5, 2}},
    {{kA5, 0.5}, {kG5, 0.5}, {kE5, 1}, {kD5, 1}, {kE5, 1}},
    {{kD5, 3}, {kRest, 1}},
    {{kE5, 1}, {kG5, 1}, {kA5, 0.5}, {kC6, 0.5}, {kA5, 1}},
    {{kG5, 0.5}, {kA5, 0.5}, {kG5, 1}, {kE5, 2}},
    {{kD5, 1}, {kE5, 1}, {kG5, 1}, {kD5, 1}},
    {{kC5, 3}, {kRest, 1}},
    {{kA5, 0.5}, {kA5, 0.5}, {kC6, 1}, {kA5, 1}, {kG5, 1}},
    {{kE5, 0.5}, {kE5, 0.5}, {kG5, 1}, {kE5, 1}, {kD5, 1}},
    {{kD5, 0.5}, {kE5, 0.5}, {kG5, 1}, {kA5, 1}, {kG5, 1}},
    {{kA5, 1}, {kG5, 1}, {kD5, 2}},
    {{kE5, 1}, {kG5, 1}, {kA5, 0.5}, {kG5, 0.5}, {kE5, 1}},
    {{kC6, 1}, {kA5, 1}, {kG5, 1}, {kE5, 1}},
    {{kD5, 0.5}, {kE5, 0.5}, {kG5, 1}, {kD5, 1}, {kE5, 1}},
    // The last bar climbs back into the first instead of resting, so the loop has no dip at its seam.
    {{kC5, 1}, {kD5, 1}, {kE5, 1}, {kG5, 1}},
};

// The accompaniment avoids the fourth and seventh degrees too, so no two notes sounding together are ever
// a semitone apart, however the melody and the chords overlap.
struct Chord {
    int bassRoot;
    int bassFifth;
    int padLow;
    int padHigh;
};

constexpr Chord kChordC{48, 55, 64, 67};
constexpr Chord kChordAm{45, 52, 60, 64};
constexpr Chord kChordD{50, 57, 62, 69};
constexpr Chord kChordG{43, 50, 62, 67};

const std::vector<Chord> kChordPerBar = {
    kChordC,  kChordAm, kChordD, kChordG, kChordC, kChordAm, kChordG, kChordC,
    kChordAm, kChordC,  kChordD, kChordG, kChordC, kChordAm, kChordG, kChordC,
};

const VoiceSound& SoundOf(Voice voice) {
    switch (voice) {
        case Voice::MusicBox:
            return kMusicBox;
        case Voice::Bass:
            return kBass;
        case Voice::Pad:
            return kPad;
    }
    throw std::logic_error("unknown voice");
}

void AddMelody(Score& score) {
    for (std::size_t bar = 0; bar < kMelody.size(); ++bar) {
        const double barStart = static_cast<double>(bar) * score.beatsPerBar;
        double beatInBar = 0.0;
        for (const Step& step : kMelody[bar]) {
            if (step.midiNote != kRest) {
                const double velocity = beatInBar == 0.0 ? kDownbeatVelocity : kOffbeatVelocity;
                score.notes.push_back(
                    {step.midiNote, barStart + beatInBar, step.beats, Voice::MusicBox, velocity});
            }
            beatInBar += step.beats;
        }
        // A miscounted bar would silently shift everything after it against the chords.
        if (beatInBar != score.beatsPerBar) {
            throw std::logic_error("melody bar " + std::to_string(bar + 1) + " has the wrong length");
        }
    }
}

void AddAccompaniment(Score& score) {
    for (std::size_t bar = 0; bar < kChordPerBar.size(); ++bar) {
        const Chord& chord = kChordPerBar[bar];
        const double barStart = static_cast<double>(bar) * score.beatsPerBar;
        // Oom-pa: bass on beats one and three, a soft dyad answering on two and four.
        score.notes.push_back({chord.bassRoot, barStart, 2.0, Voice::Bass, kDownbeatVelocity});
        score.notes.push_back({chord.bassFifth, barStart + 2.0, 2.0, Voice::Bass, kOffbeatVelocity});
        for (const double beat : {1.0, 3.0}) {
            score.notes.push_back({chord.padLow, barStart + beat, 1.0, Voice::Pad, kOffbeatVelocity});
            score.notes.push_back({chord.padHigh, barStart + beat, 1.0, Voice::Pad, kOffbeatVelocity});
        }
    }
}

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

Score MakeMusicScore() {
    Score score;
    score.beatsPerMinute = kBeatsPerMinute;
    score.beatsPerBar = kBeatsPerBar;
    score.bars = static_cast<int>(kMelody.size());
    score.tonicMidi = kTonic;
    if (kChordPerBar.size() != kMelody.size()) {
        throw std::logic_error("the chord list and the melody have a different number of bars");
    }
    AddMelody(score);
    AddAccompaniment(score);
    return score;
}

Buffer RenderScore(const Score& score) {
    const double secondsPerBeat = score.SecondsPerBeat();
    const std::size_t loopSamples = SecondsToSamples(score.LoopBeats() * secondsPerBeat);
    Buffer melody(loopSamples, 0.0F);
    Buffer accompaniment(loopSamples, 0.0F);

    for (const Note& note : score.notes) {
        const VoiceSound& sound = SoundOf(note.voice);
        const Buffer tone =
            RenderTone(sound.timbre, MidiToFrequency(note.midiNote),
                       note.lengthBeats * secondsPerBeat + sound.ringSeconds, sound.gain * note.velocity);
        Buffer& bus = note.voice == Voice::MusicBox ? melody : accompaniment;
        MixLooped(bus, tone, SecondsToSamples(note.startBeat * secondsPerBeat));
    }

    // The echo wraps like everything else, so the last bar's repeats land in the first.
    Buffer mix = accompaniment;
    MixLooped(mix, melody, 0);
    const std::size_t echoDelay = SecondsToSamples(kEchoDelayBeats * secondsPerBeat);
    std::size_t tapOffset = 0;
    for (const float echoGain : kEchoGains) {
        tapOffset += echoDelay;
        MixLooped(mix, melody, tapOffset, echoGain);
    }
    NormaliseToPeak(mix, kMusicPeak);
    return mix;
}

Buffer MakeMusic() {
    return RenderScore(MakeMusicScore());
}

}  // namespace lh::synth
