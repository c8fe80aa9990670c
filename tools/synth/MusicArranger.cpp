#include "MusicArranger.h"

#include <algorithm>
#include <cmath>

namespace lh::synth {

namespace {

// A voice and an accompaniment carry on into the next phrase this often, so the piece changes colour
// now and then rather than at every phrase.
constexpr double kKeepVoiceChance = 0.5;
constexpr double kKeepAccompanimentChance = 0.4;
// The melody's echo, like a music box in a small room, comes and goes from phrase to phrase.
constexpr double kEchoChance = 0.6;
// The marimba and the flute sometimes sing an octave lower, where they are at their softest.
constexpr double kLowOctaveChance = 0.35;
// Now and then the melody rests for a bar or two between phrases and the accompaniment plays on alone.
constexpr double kInterludeChance = 0.2;
constexpr int kMostInterludeBars = 2;
// Small changes to a bar's notes: a note moves to the next note of the scale, a long note is sung as two
// short ones, a note is left out; and once in a while the melody rests for a whole bar.
constexpr double kNeighbourChance = 0.12;
constexpr double kSplitChance = 0.12;
constexpr double kDropChance = 0.05;
constexpr double kRestBarChance = 0.07;
// A note split in two is at least a quarter long; its second half keeps the pitch as often as it moves.
constexpr int kShortestSplit = 4;
constexpr double kSecondHalfMovesChance = 0.5;
// A note that moves goes up the scale as often as down.
constexpr double kUpwardsChance = 0.5;
// Notes on the bar's first beat are the strongest, other beats a little softer, the rest softer still;
// each note is a little louder or softer than written, as a player's would be.
constexpr float kDownbeatVelocity = 1.0F;
constexpr float kBeatVelocity = 0.9F;
constexpr float kOffbeatVelocity = 0.8F;
constexpr float kBassOffbeatVelocity = 0.85F;
constexpr float kToneVelocity = 0.85F;
constexpr double kVelocityJitter = 0.08;
constexpr int kOctave = 12;
// No stretch of this many bars (about 13 s at 90 beats a minute) is played twice within the last
// kRememberedStretches bars (over an hour): a phrase whose rendition would do so is drawn again, up to
// kRedraws times.
constexpr std::size_t kRepeatBars = 5;
constexpr std::size_t kRememberedStretches = 2048;
constexpr int kRedraws = 16;
// The most notes a bar can hold: a melody note split in two at each sixteenth, and each accompaniment
// hit playing every tone of its chord.
constexpr std::size_t kMostEventsPerBar = 2 * kMostBeatsPerBar * kStepsPerBeat + kMostHitsPerBar * kMostChordTones;

constexpr std::uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFFU;
        hash *= kFnvPrime;
    }
    return hash;
}

bool Lingers(MusicVoice voice) {
    return voice == MusicVoice::Marimba || voice == MusicVoice::Flute;
}

}  // namespace

MusicArranger::MusicArranger(const MusicScore& score, std::uint64_t seed)
    : score(score),
      state(seed),
      planned(kMostBarsPerPhrase + kMostInterludeBars),
      plannedPhrase(planned.size()),
      planBars(planned.size()),
      planStretches(planned.size()),
      recentBars(kRepeatBars - 1, 0),
      stretches(kRememberedStretches, 0) {
    for (ArrangedBar& bar : planned) bar.events.reserve(kMostEventsPerBar);
}

double MusicArranger::Real() {
    // splitmix64: the same numbers on every platform and standard library.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    z ^= z >> 31U;
    return static_cast<double>(z >> 11U) * 0x1.0p-53;
}

int MusicArranger::Below(int bound) {
    return std::min(static_cast<int>(Real() * bound), bound - 1);
}

const ArrangedBar& MusicArranger::NextBar() {
    if (next == plannedCount) PlanPhrase();
    lastPhrase = plannedPhrase[next];
    return planned[next++];
}

void MusicArranger::PlanPhrase() {
    const int count = static_cast<int>(score.phrases.size());
    int choice = Below(count - 1);
    phrase = phrase < 0 ? Below(count) : choice >= phrase ? choice + 1 : choice;
    interlude = Chance(kInterludeChance);
    for (int attempt = 0; attempt <= kRedraws; ++attempt) {
        DrawRendition();
        HashPlan();
        if (!PlanRepeatsHistory()) break;
    }
    // The plan is played: its stretches join the history.
    for (std::size_t b = 0; b < plannedCount; ++b) {
        stretches[stretchNext] = planStretches[b];
        stretchNext = (stretchNext + 1) % stretches.size();
        stretchCount = std::min(stretchCount + 1, stretches.size());
    }
    const std::size_t kept = recentBars.size();
    for (std::size_t b = plannedCount > kept ? plannedCount - kept : 0; b < plannedCount; ++b) {
        std::rotate(recentBars.begin(), recentBars.begin() + 1, recentBars.end());
        recentBars.back() = planBars[b];
    }
    next = 0;
}

void MusicArranger::DrawRendition() {
    const int voices = static_cast<int>(score.melodyVoices.size());
    if (voices > 1 && !Chance(kKeepVoiceChance)) {
        const int other = Below(voices - 1);
        voice = other >= voice ? other + 1 : other;
    }
    const int patterns = static_cast<int>(score.accompaniments.size());
    if (patterns > 1 && !Chance(kKeepAccompanimentChance)) {
        const int other = Below(patterns - 1);
        accompaniment = other >= accompaniment ? other + 1 : other;
    }
    const MusicVoice sung = score.melodyVoices[static_cast<std::size_t>(voice)];
    octave = Lingers(sung) && Chance(kLowOctaveChance) ? -kOctave : 0;
    echo = Chance(kEchoChance) ? 1.0F : 0.0F;

    const Phrase& p = score.phrases[static_cast<std::size_t>(phrase)];
    plannedCount = 0;
    if (interlude) {
        const int bars = 1 + Below(kMostInterludeBars);
        for (int b = 0; b < bars; ++b) {
            ArrangedBar& bar = planned[plannedCount];
            plannedPhrase[plannedCount++] = -1;
            bar.events.clear();
            bar.echo = echo;
            AddAccompaniment(bar, score.chords[static_cast<std::size_t>(p.chords.front())]);
        }
    }
    for (std::size_t b = 0; b < p.bars.size(); ++b) {
        ArrangedBar& bar = planned[plannedCount];
        plannedPhrase[plannedCount++] = phrase;
        bar.events.clear();
        bar.echo = echo;
        // The phrase's first bar always sings, so a phrase is never heard without its beginning.
        if (b == 0 || !Chance(kRestBarChance)) AddMelodyBar(bar, p.bars[b], b + 1 == p.bars.size());
        AddAccompaniment(bar, score.chords[static_cast<std::size_t>(p.chords[b])]);
    }
    // The generator starts a bar's notes in the order of their steps.
    for (std::size_t b = 0; b < plannedCount; ++b)
        std::stable_sort(planned[b].events.begin(), planned[b].events.end(),
                         [](const MusicEvent& x, const MusicEvent& y) { return x.startStep < y.startStep; });
}

int MusicArranger::Neighbour(int midi) {
    const int pc = ((midi % kOctave) + kOctave) % kOctave;
    const auto& scale = score.scale;
    auto it = std::find(scale.begin(), scale.end(), pc);
    // A note outside the scale is left as written.
    if (it == scale.end() || scale.size() < 2) return midi;
    const auto index = static_cast<int>(it - scale.begin());
    const int size = static_cast<int>(scale.size());
    const int step = Chance(kUpwardsChance) ? 1 : -1;
    const int other = index + step;
    const int octaveShift = other < 0 ? -kOctave : other >= size ? kOctave : 0;
    const int otherPc = scale[static_cast<std::size_t>((other + size) % size)];
    return midi - pc + otherPc + octaveShift;
}

void MusicArranger::AddMelodyBar(ArrangedBar& bar, const std::vector<ScoreNote>& notes, bool lastBar) {
    const MusicVoice sung = score.melodyVoices[static_cast<std::size_t>(voice)];
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const ScoreNote& note = notes[n];
        // The bar's first note carries the harmony and the phrase's last note its ending: both stay.
        const bool fixed = note.startStep == 0 || (lastBar && n + 1 == notes.size());
        if (!fixed && Chance(kDropChance)) continue;
        int midi = note.midi + octave;
        if (!fixed && Chance(kNeighbourChance)) midi = Neighbour(midi);
        const float written = note.startStep == 0                   ? kDownbeatVelocity
                              : note.startStep % kStepsPerBeat == 0 ? kBeatVelocity
                                                                    : kOffbeatVelocity;
        auto velocity = [&](float base) {
            return static_cast<float>(base * (1.0 + kVelocityJitter * (2.0 * Real() - 1.0)));
        };
        if (note.lengthSteps >= kShortestSplit && note.lengthSteps % 2 == 0 && Chance(kSplitChance)) {
            const int half = note.lengthSteps / 2;
            const int second = Chance(kSecondHalfMovesChance) ? Neighbour(midi) : midi;
            bar.events.push_back({sung, true, midi, note.startStep, half, velocity(written)});
            bar.events.push_back({sung, true, second, note.startStep + half, half, velocity(kOffbeatVelocity)});
        } else {
            bar.events.push_back({sung, true, midi, note.startStep, note.lengthSteps, velocity(written)});
        }
    }
}

void MusicArranger::AddAccompaniment(ArrangedBar& bar, const ScoreChord& chord) {
    const Accompaniment& pattern = score.accompaniments[static_cast<std::size_t>(accompaniment)];
    const auto tone = [&](std::size_t i) { return chord.tones[i % chord.tones.size()]; };
    for (const AccompanimentHit& hit : pattern.hits) {
        const float jitter = static_cast<float>(1.0 + kVelocityJitter * (2.0 * Real() - 1.0));
        auto add = [&](MusicVoice v, int midi, float velocity) {
            bar.events.push_back({v, false, midi, hit.startStep, hit.lengthSteps, velocity * jitter});
        };
        switch (hit.part) {
            case ChordPart::Bass:
                add(MusicVoice::Bass, chord.bass, hit.startStep == 0 ? kDownbeatVelocity : kBassOffbeatVelocity);
                break;
            case ChordPart::Fifth:
                add(MusicVoice::Bass, chord.fifth, kBassOffbeatVelocity);
                break;
            case ChordPart::Chord:
                for (int midi : chord.tones) add(hit.voice, midi, kToneVelocity);
                break;
            case ChordPart::Tone1:
            case ChordPart::Tone2:
            case ChordPart::Tone3:
                add(hit.voice, tone(static_cast<std::size_t>(hit.part) - static_cast<std::size_t>(ChordPart::Tone1)),
                    kToneVelocity);
                break;
        }
    }
}

std::uint64_t MusicArranger::BarHash(const ArrangedBar& bar) const {
    // What a listener would call the same bar: the same notes in the same voices, the echo on or off.
    // Velocities are left out, as a note a little louder is not a different tune.
    std::uint64_t hash = Mix(kFnvOffset, bar.echo > 0 ? 1 : 0);
    for (const MusicEvent& e : bar.events) {
        hash = Mix(hash, static_cast<std::uint64_t>(e.voice));
        hash = Mix(hash, static_cast<std::uint64_t>(e.midi));
        hash = Mix(hash, static_cast<std::uint64_t>(e.startStep));
        hash = Mix(hash, static_cast<std::uint64_t>(e.lengthSteps));
    }
    return hash;
}

void MusicArranger::HashPlan() {
    std::array<std::uint64_t, kRepeatBars - 1> recent{};
    std::copy(recentBars.begin(), recentBars.end(), recent.begin());
    for (std::size_t b = 0; b < plannedCount; ++b) {
        planBars[b] = BarHash(planned[b]);
        std::uint64_t stretch = kFnvOffset;
        for (std::uint64_t h : recent) stretch = Mix(stretch, h);
        planStretches[b] = Mix(stretch, planBars[b]);
        std::rotate(recent.begin(), recent.begin() + 1, recent.end());
        recent.back() = planBars[b];
    }
}

bool MusicArranger::PlanRepeatsHistory() const {
    const auto heard = stretches.begin() + static_cast<std::ptrdiff_t>(stretchCount);
    for (std::size_t b = 0; b < plannedCount; ++b)
        if (std::find(stretches.begin(), heard, planStretches[b]) != heard) return true;
    return false;
}

}  // namespace lh::synth
