/*
 * Turns a score's JSON text into a checked MusicScore, or into one line saying where it is wrong
 * and what was expected there. ParseScore hands the parsed tree to Read, which walks it from the
 * top, while small readers turn note names, voices, parts and bar texts into numbers and enums.
 * The first fault throws through Fail and ends the reading, so a half-filled score never gets out.
 * Read's order matters: the bar length must be known before hits and melodies are measured, and
 * the chords before phrases point at them.
 */
#include "MusicScore.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace lh::synth {

namespace {

using Json = nlohmann::json;

// A melody this far above or below middle C is outside what the voices were tuned for.
constexpr int kLowestMidi = 24;
// 24 is C1 and 108 is C8. Midi's error text spells out these two names, so change them together.
constexpr int kHighestMidi = 108;
constexpr double kSlowestTempo = 40;
constexpr double kFastestTempo = 200;

// Thrown while reading; ParseScore turns it into its error text.
struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets readers such as Voice and Part end in a call to it without returning a
// value, and lets callers use what they tested right after it.
[[noreturn]] void Fail(const std::string& where, const std::string& expected) {
    throw ScoreError(where + ": expected " + expected);
}

// The reference points into the caller's JSON tree, so it is good only as long as that tree lives;
// ParseScore keeps it alive for the whole of Read.
const Json& Field(const Json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) Fail(where, "a field \"" + std::string(name) + "\"");
    return *it;
}

std::string String(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "a string");
    return v.get<std::string>();
}

// Gives back the same value it was passed, not a copy, so a loop can run over the result directly.
const Json& Array(const Json& v, const std::string& where) {
    if (!v.is_array() || v.empty()) Fail(where, "a list that is not empty");
    return v;
}

// "C" is 0, "F#" 6, "Bb" 10; the rest of the text, if any, is left in `rest`.
std::optional<int> PitchClass(const std::string& name, std::string& rest) {
    // Indexed by the letter's distance from A, so the table starts with A's 9 and not with C's 0.
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    if (name.empty()) return std::nullopt;
    // Small letters are accepted too. The cast is needed because toupper is undefined for a
    // negative char.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int pc = kNatural[letter - 'A'];
    std::size_t used = 1;
    // Only the second character can be an accidental, so a "b" there is always a flat: "bb" reads
    // as B flat, 10.
    if (used < name.size() && (name[used] == '#' || name[used] == 'b')) {
        pc += name[used] == '#' ? 1 : -1;
        ++used;
    }
    rest = name.substr(used);
    // Adding 12 first keeps the remainder from going negative: "Cb" is 0 - 1 = -1 and becomes 11,
    // while "B#" is 11 + 1 = 12 and becomes 0.
    return (pc + 12) % 12;
}

// "E5" is 76: the octave numbered as on a piano, middle C being C4.
int Midi(const std::string& name, const std::string& where) {
    std::string rest;
    auto pc = PitchClass(name, rest);
    // Exactly one digit must follow the pitch, so "E", "E10" and "E-1" are all refused. The test
    // of pc comes first because rest is written only when a pitch was found.
    if (!pc || rest.empty() ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        rest.size() > 1)
        Fail(where, "a note such as \"E5\", got \"" + name + "\"");
    // MIDI counts C4 as 60, so octave n starts at (n + 1) * 12: "E5" gives 6 * 12 + 4 = 76.
    const int midi = (rest[0] - '0' + 1) * 12 + *pc;
    // A single digit still allows octaves 0 and 9, such as C9 at 120; this turns them away.
    if (midi < kLowestMidi || midi > kHighestMidi) Fail(where, "a note from C1 to C8, got \"" + name + "\"");
    return midi;
}

MusicVoice Voice(const std::string& name, const std::string& where) {
    static const std::pair<const char*, MusicVoice> kVoices[] = {
        {"musicbox", MusicVoice::MusicBox}, {"marimba", MusicVoice::Marimba}, {"flute", MusicVoice::Flute},
        {"bass", MusicVoice::Bass},         {"pad", MusicVoice::Pad},         {"harp", MusicVoice::Harp},
        {"warm", MusicVoice::Warm},
    };
    // The match is exact, capitals included. A new voice needs its entry in the table and its name
    // in the error text below.
    for (const auto& [known, voice] : kVoices)
        if (name == known) return voice;
    Fail(where, "a voice (musicbox, marimba, flute, bass, pad, harp or warm), got \"" + name + "\"");
}

// Splits `text` at each `separator`, every piece trimmed of spaces; with `dropEmpty`, empty pieces go.
std::vector<std::string> Split(const std::string& text, char separator, bool dropEmpty) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // The test is <= so that a text ending in a separator still gives its last, empty piece: "a,"
    // makes "a" and "". An empty text gives one empty piece, which the bar readers then refuse.
    while (from <= text.size()) {
        std::size_t to = text.find(separator, from);
        if (to == std::string::npos) to = text.size();
        const auto first = text.find_first_not_of(' ', from);
        // Searches backwards from just before the separator. With to at 0, to - 1 would wrap round
        // and search the whole text.
        const auto last = text.find_last_not_of(' ', to == 0 ? 0 : to - 1);
        // The search for the first character doesn't stop at the separator, so finding one at or
        // beyond it means this piece holds only spaces.
        const bool blank = first == std::string::npos || first >= to;
        if (!blank)
            pieces.push_back(text.substr(first, last - first + 1));
        else if (!dropEmpty)
            pieces.emplace_back();
        from = to + 1;
    }
    return pieces;
}

// "a, b, c": the items between commas.
std::vector<std::string> Items(const std::string& text) {
    return Split(text, ',', false);
}

// The words of a text, between spaces.
std::vector<std::string> Words(const std::string& text) {
    return Split(text, ' ', true);
}

// Two digits at most keep stoi from ever overflowing, and a minus sign is refused as no digit.
// Zero passes, since a hit may start on step 0; callers check the lengths themselves.
int Steps(const std::string& word, const std::string& where) {
    if (word.empty() || word.size() > 2 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        Fail(where, "a number of sixteenths, got \"" + word + "\"");
    return std::stoi(word);
}

// "E5 4, G5 4, - 8": notes and rests ("-") with their lengths in sixteenths, filling the bar exactly.
std::vector<ScoreNote> MelodyBar(const std::string& text, int stepsPerBar, const std::string& where) {
    // Each item starts where the one before it ended, so the notes come out in order and never
    // overlap. "E5 4, G5 4, - 8" gives 76 at step 0 and 79 at step 4, and the rest only moves step
    // on to 16. A bar of nothing but rest is valid and gives an empty list.
    std::vector<ScoreNote> notes;
    int step = 0;
    for (const std::string& item : Items(text)) {
        const auto words = Words(item);
        if (words.size() != 2)
            Fail(where, "\"NOTE SIXTEENTHS\" items such as \"E5 4\" or \"- 4\", got \"" + item + "\"");
        const int length = Steps(words[1], where);
        if (length == 0) Fail(where, "notes at least a sixteenth long, got \"" + item + "\"");
        if (words[0] != "-") notes.push_back({Midi(words[0], where), step, length});
        step += length;
    }
    if (step != stepsPerBar)
        Fail(where, "a bar of " + std::to_string(stepsPerBar) + " sixteenths, got " + std::to_string(step));
    return notes;
}

// As with Voice, a new part goes into both the table and the error text.
ChordPart Part(const std::string& name, const std::string& where) {
    static const std::pair<const char*, ChordPart> kParts[] = {
        {"bass", ChordPart::Bass},   {"fifth", ChordPart::Fifth}, {"chord", ChordPart::Chord},
        {"tone1", ChordPart::Tone1}, {"tone2", ChordPart::Tone2}, {"tone3", ChordPart::Tone3},
    };
    for (const auto& [known, part] : kParts)
        if (name == known) return part;
    Fail(where, "a part (bass, fifth, chord, tone1, tone2 or tone3), got \"" + name + "\"");
}

// "bass 0 8, chord 4 4, tone1 0 16 warm": what sounds, from which sixteenth of the bar, for how many, in
// the pattern's voice unless the hit names its own.
std::vector<AccompanimentHit> Hits(const std::string& text, MusicVoice voice, int stepsPerBar,
                                   const std::string& where) {
    std::vector<AccompanimentHit> hits;
    for (const std::string& item : Items(text)) {
        const auto words = Words(item);
        if (words.size() != 3 && words.size() != 4)
            Fail(where, "\"PART START SIXTEENTHS [VOICE]\" items such as \"bass 0 8\", got \"" + item + "\"");
        // Braces evaluate from left to right, so with several bad words the leftmost is the one
        // reported.
        AccompanimentHit hit{Part(words[0], where), Steps(words[1], where), Steps(words[2], where),
                             words.size() == 4 ? Voice(words[3], where) : voice};
        // Hits carry their own start, so unlike melody notes they may overlap, leave gaps or come
        // in any order; they only have to end by the bar line. In a bar of 16, "chord 8 8" just
        // fits and "chord 8 9" would end at 17. Both numbers are at most 99, so the sum can't
        // overflow.
        if (hit.lengthSteps == 0 || hit.startStep + hit.lengthSteps > stepsPerBar)
            Fail(where, "hits inside the bar's " + std::to_string(stepsPerBar) + " sixteenths, got \"" + item + "\"");
        hits.push_back(hit);
    }
    // The limits in error texts like this one are written out by hand, so they must follow the
    // constant when it changes.
    if (hits.size() > kMostHitsPerBar) Fail(where, "at most 16 hits a bar");
    return hits;
}

MusicScore Read(const Json& root) {
    if (!root.is_object()) Fail("the score", "a JSON object");
    MusicScore score;
    const Json& tempo = Field(root, "tempo", "the score");
    if (!tempo.is_number() || tempo.get<double>() < kSlowestTempo || tempo.get<double>() > kFastestTempo)
        Fail("tempo", "beats a minute from 40 to 200");
    score.tempo = tempo.get<double>();
    const Json& beats = Field(root, "beatsPerBar", "the score");
    if (!beats.is_number_integer() || beats.get<int>() < 1 || beats.get<int>() > kMostBeatsPerBar)
        Fail("beatsPerBar", "a whole number from 1 to 8");
    score.beatsPerBar = beats.get<int>();

    for (const Json& name : Array(Field(root, "scale", "the score"), "scale")) {
        std::string rest;
        auto pc = PitchClass(String(name, "scale"), rest);
        if (!pc || !rest.empty()) Fail("scale", "note names without an octave such as \"C\" or \"F#\"");
        score.scale.push_back(*pc);
    }
    // Spellings of one pitch, such as "A#" and "Bb", both read as 10, so duplicates are dropped.
    // unique removes only neighbours, hence the sort first.
    std::sort(score.scale.begin(), score.scale.end());
    score.scale.erase(std::unique(score.scale.begin(), score.scale.end()), score.scale.end());

    for (const Json& name : Array(Field(root, "melodyVoices", "the score"), "melodyVoices"))
        score.melodyVoices.push_back(Voice(String(name, "melodyVoices"), "melodyVoices"));

    const Json& chords = Field(root, "chords", "the score");
    if (!chords.is_object() || chords.empty()) Fail("chords", "an object of named chords");
    // The JSON library keeps an object's keys sorted, so chords are stored by name and not in the
    // order of the file. Phrases refer to them by index, so nothing may reorder this list
    // afterwards.
    for (const auto& [name, chord] : chords.items()) {
        const std::string where = "chords." + name;
        if (!chord.is_object()) Fail(where, "an object with bass, fifth and tones");
        ScoreChord c{name,
                     Midi(String(Field(chord, "bass", where), where + ".bass"), where + ".bass"),
                     Midi(String(Field(chord, "fifth", where), where + ".fifth"), where + ".fifth"),
                     {}};
        for (const Json& tone : Array(Field(chord, "tones", where), where + ".tones"))
            c.tones.push_back(Midi(String(tone, where + ".tones"), where + ".tones"));
        if (c.tones.size() > kMostChordTones) Fail(where + ".tones", "at most 4 tones");
        score.chords.push_back(std::move(c));
    }

    for (const Json& a : Array(Field(root, "accompaniments", "the score"), "accompaniments")) {
        // The number of patterns already stored is the index of the one being read, so the error
        // points at the right entry.
        const std::string where = "accompaniments[" + std::to_string(score.accompaniments.size()) + "]";
        if (!a.is_object()) Fail(where, "an object with name, voice and hits");
        Accompaniment accompaniment;
        accompaniment.name = String(Field(a, "name", where), where + ".name");
        const MusicVoice voice = Voice(String(Field(a, "voice", where), where + ".voice"), where + ".voice");
        accompaniment.hits =
            Hits(String(Field(a, "hits", where), where + ".hits"), voice, score.StepsPerBar(), where + ".hits");
        score.accompaniments.push_back(std::move(accompaniment));
    }

    for (const Json& p : Array(Field(root, "phrases", "the score"), "phrases")) {
        const std::string where = "phrases[" + std::to_string(score.phrases.size()) + "]";
        if (!p.is_object()) Fail(where, "an object with name, chords and melody");
        Phrase phrase;
        phrase.name = String(Field(p, "name", where), where + ".name");
        for (const std::string& name : Words(String(Field(p, "chords", where), where + ".chords"))) {
            auto known = std::find_if(score.chords.begin(), score.chords.end(),
                                      [&](const ScoreChord& c) { return c.name == name; });
            if (known == score.chords.end())
                Fail(where + ".chords", "chords named in \"chords\", got \"" + name + "\"");
            // Stores the chord's position in score.chords, which is complete by now. The same
            // chord may serve several bars.
            phrase.chords.push_back(static_cast<int>(known - score.chords.begin()));
        }
        const Json& melody = Array(Field(p, "melody", where), where + ".melody");
        for (const Json& bar : melody) {
            const std::string barWhere = where + ".melody[" + std::to_string(phrase.bars.size()) + "]";
            phrase.bars.push_back(MelodyBar(String(bar, barWhere), score.StepsPerBar(), barWhere));
        }
        if (phrase.bars.size() > kMostBarsPerPhrase) Fail(where + ".melody", "at most 16 bars");
        // Chords and bars are matched by position. This also catches an empty chords text, which
        // gives no words while the melody has at least one bar.
        if (phrase.chords.size() != phrase.bars.size())
            Fail(where + ".chords",
                 "one chord for each of the melody's " + std::to_string(phrase.bars.size()) + " bars");
        score.phrases.push_back(std::move(phrase));
    }
    // The arranger never plays a phrase twice in a row, so it needs two to choose from.
    if (score.phrases.size() < 2) Fail("phrases", "at least two phrases");
    return score;
}

}  // namespace

std::optional<MusicScore> ParseScore(const std::string& text, std::string& error) {
    try {
        // Read tests each value's type before getting it, so the library's own exceptions come
        // from text that doesn't parse.
        return Read(Json::parse(text));
    } catch (const Json::exception& e) {
        error = std::string("not JSON (") + e.what() + ")";
    } catch (const ScoreError& e) {
        error = e.what();
    }
    // Reached only after a catch has filled error; on success error is left as the caller passed
    // it.
    return std::nullopt;
}

// Runs the full reading and throws the score away, so its verdict and wording can't drift from
// ParseScore's.
std::optional<std::string> ScoreProblem(const std::string& text) {
    std::string error;
    if (ParseScore(text, error)) return std::nullopt;
    return error;
}

}  // namespace lh::synth
