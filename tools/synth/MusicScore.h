#pragma once
// The music's score as the game reads it from sounds/music.score: a few phrases of melody over named
// chords, the accompaniment patterns that can carry them and the voices that can sing them. The
// arranger makes an endless piece of it at play time.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lh::synth {

// Sixteenth notes: every note of the music starts and ends on one.
inline constexpr int kStepsPerBeat = 4;
// Bounds a score keeps, so the arranger can plan a phrase in storage it allocates once, before the music
// starts, and never on the sound device's thread.
inline constexpr int kMostBeatsPerBar = 8;
inline constexpr std::size_t kMostBarsPerPhrase = 16;
inline constexpr std::size_t kMostChordTones = 4;
inline constexpr std::size_t kMostHitsPerBar = 16;

// The timbres the score can name; the arranger picks among the melody's at play time.
enum class MusicVoice { MusicBox, Marimba, Flute, Bass, Pad, Harp, Warm };

struct ScoreNote {
    int midi = 0;
    int startStep = 0;  // within its bar
    int lengthSteps = 0;
};

struct ScoreChord {
    std::string name;
    int bass = 0;
    int fifth = 0;
    std::vector<int> tones;  // the chord's upper notes, low to high
};

// Which note of the chord an accompaniment hit plays.
enum class ChordPart { Bass, Fifth, Chord, Tone1, Tone2, Tone3 };

struct AccompanimentHit {
    ChordPart part = ChordPart::Bass;
    int startStep = 0;
    int lengthSteps = 0;
    MusicVoice voice = MusicVoice::Pad;  // the bass parts are always sung by the bass
};

struct Accompaniment {
    std::string name;
    std::vector<AccompanimentHit> hits;
};

struct Phrase {
    std::string name;
    std::vector<int> chords;                   // index into MusicScore::chords, one a bar
    std::vector<std::vector<ScoreNote>> bars;  // the melody, one list a bar
};

struct MusicScore {
    double tempo = 0;  // beats a minute
    int beatsPerBar = 0;
    std::vector<int> scale;  // pitch classes (0 = C) the melody may step through in a variation
    std::vector<MusicVoice> melodyVoices;
    std::vector<ScoreChord> chords;
    std::vector<Accompaniment> accompaniments;
    std::vector<Phrase> phrases;

    int StepsPerBar() const { return beatsPerBar * kStepsPerBeat; }
};

// Reads a score from its JSON text; nothing, and `error` naming the field and what was expected, when it
// is not a whole, playable score (every bar filled exactly, every name known).
std::optional<MusicScore> ParseScore(const std::string& text, std::string& error);

// What is wrong with a score file's text, in a few words; nothing when it can be played.
std::optional<std::string> ScoreProblem(const std::string& text);

}  // namespace lh::synth
