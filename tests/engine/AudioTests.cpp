// Audio sources: their own clip on start, one-shot plays that overlap, volume and the mute flag.

#include <gtest/gtest.h>

#include "AudioSource.h"
#include "EngineRig.h"

namespace lh::test {
namespace {

// A whole WAV file: mono, 16 bits, 8000 samples a second, two samples of silence.
std::string TinyWav() {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; as a plain C string the text would end at the first one.
    // The sizes must agree with the content: 0x28 is 40, the 48 bytes of the file less the first
    // 8, and the data size 4 is two samples of 2 bytes.
    return "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x04\0\0\0\0\0\0\0"s;
}

MemoryAssets Sounds() {
    // Only the drum asks to play on start. The bell leaves out playOnStart and volume, so the
    // tests can count on a single play from the first step.
    return MemoryAssets{{"sounds/click.wav", TinyWav()}, {"sounds/pop.wav", TinyWav()}, {"scenes/Band.json", R"({"objects": [
            {"id": "drum", "name": "Drum",
             "components": [{"type": "AudioSource", "clip": "pop", "volume": 0.5, "playOnStart": true}]},
            {"id": "bell", "name": "Bell", "components": [{"type": "AudioSource", "clip": "click"}]}]})"}};
}

TEST(Audio, ASourcePlaysItsClipOnStartAndOneShotsOverlapAtItsVolumeTimesTheirOwn) {
    EngineRig rig{Sounds()};
    World& w = rig.world();
    w.LoadSceneNow("Band");
    // Loading the scene only builds it; the clip sounds in the step that follows, which runs the
    // start step.
    EXPECT_TRUE(rig.audio.plays.empty()) << "nothing plays before the start step";
    rig.Step();
    auto* drum = w.FindActive("Drum")->Get<AudioSource>();
    SoundId pop = w.Sounds().Find("pop"), click = w.Sounds().Find("click");
    ASSERT_EQ(rig.audio.plays.size(), 1u);
    EXPECT_EQ(rig.audio.plays[0].clip, pop);
    // The own flag tells a source's own clip from a one-shot played through it.
    EXPECT_TRUE(rig.audio.plays[0].own);
    EXPECT_FLOAT_EQ(rig.audio.plays[0].volume, 0.5f);

    // The second argument scales the source's volume for this play alone; the next call leaves it
    // out and gets the drum's full 0.5.
    drum->PlayOneShot(click, 0.5f);
    drum->PlayOneShot(click);
    ASSERT_EQ(rig.audio.plays.size(), 3u);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(rig.audio.plays[i].clip, click);
        EXPECT_FALSE(rig.audio.plays[i].own);
        EXPECT_FALSE(rig.audio.plays[i].muted);
        // A one-shot carries the source of the drum's own clip, and all three stay in the list: a
        // new play replaces none before it.
        EXPECT_EQ(rig.audio.plays[i].source, rig.audio.plays[0].source);
    }
    // Source volume times one-shot volume: 0.5 * 0.5 = 0.25, and below 0.5 * 1 = 0.5.
    EXPECT_FLOAT_EQ(rig.audio.plays[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(rig.audio.plays[2].volume, 0.5f);
    EXPECT_EQ(rig.Events("sound"), (std::vector<std::string>{"pop", "click", "click"}));
}

// The first page of an Ogg Vorbis stream, as far as the check reads it: one segment, the Vorbis header.
std::string TinyOgg() {
    using namespace std::string_literals;
    // The sizes have to add up: 4 + 22 bytes come before the segment count 1, then the segment's
    // length 0x1e, which is 30: the type byte and "vorbis" make 7, and 23 zeros fill the rest.
    return "OggS"s + std::string(22, '\0') + "\x01\x1e\x01vorbis"s + std::string(23, '\0');
}

// A score the front end makes music of, as small as one can be.
const char* const TinyScore = R"({"tempo": 90, "beatsPerBar": 1, "scale": ["C"], "melodyVoices": ["flute"],
    "chords": {"C": {"bass": "C3", "fifth": "G3", "tones": ["E4"]}},
    "accompaniments": [{"name": "a", "voice": "pad", "hits": "bass 0 4"}],
    "phrases": [{"name": "A", "chords": "C", "melody": ["C5 4"]}, {"name": "B", "chords": "C", "melody": ["- 4"]}]})";

TEST(Audio, AClipIsAWavOggOrScoreFileCheckedAtLoadAndAMissingOneIsNamedWithAll) {
    // Each bad file fails at a different depth: noise has the Ogg mark but no Vorbis header, fake
    // and chirp hold WAV bytes under another extension, and hum is JSON that lacks a field. The
    // name both exists twice to show which extension wins.
    MemoryAssets files{{"sounds/click.wav", TinyWav()},        {"sounds/music.ogg", TinyOgg()},
                       {"sounds/both.wav", TinyWav()},         {"sounds/both.ogg", TinyOgg()},
                       {"sounds/noise.ogg", "OggS" + std::string(40, '\0')}, {"sounds/fake.ogg", TinyWav()},
                       {"sounds/tune.score", TinyScore},       {"sounds/hum.score", "{\"tempo\": 90}"},
                       {"sounds/chirp.score", TinyWav()}};
    SoundStore sounds(files);
    struct Case {
        const char* name;
        const char* path;     // empty: no clip
        const char* problem;  // what Find says when there is no clip
    };
    // For both, the WAV is chosen over the Ogg. The name none has no file at all, so its message
    // lists the three paths tried.
    for (Case c : {Case{"click", "sounds/click.wav", ""}, Case{"music", "sounds/music.ogg", ""},
                   Case{"both", "sounds/both.wav", ""},
                   Case{"noise", "", "sounds/noise.ogg cannot be played: not Ogg Vorbis sound"},
                   Case{"fake", "", "sounds/fake.ogg cannot be played: not an Ogg file"},
                   Case{"tune", "sounds/tune.score", ""},
                   Case{"hum", "", "sounds/hum.score cannot be played: the score: expected a field \"beatsPerBar\""},
                   Case{"chirp", "", "sounds/chirp.score cannot be played: not JSON"},
                   Case{"none", "", "neither sounds/none.wav, sounds/none.ogg nor sounds/none.score exists"}}) {
        std::string problem;
        SoundId id = sounds.Find(c.name, &problem);
        EXPECT_EQ(static_cast<bool>(id), *c.path != 0) << c.name;
        // For a clip that was not found, the id is empty and its path is the empty string, which
        // the rows with no path rely on.
        EXPECT_EQ(sounds.Path(id), c.path) << c.name;
        // The message must begin with the expected text, and more may follow. An empty expected
        // text is found at 0 in any string, so rows with a clip are judged by the two checks
        // above.
        EXPECT_EQ(problem.find(c.problem), 0u) << c.name << ": " << problem;
    }

    // The same fault met through a scene: the load itself throws, before any step could ask for
    // the sound.
    EngineRig rig{MemoryAssets{{"sounds/click.wav", TinyWav()}, {"scenes/Quiet.json", R"({"objects": [
            {"id": "bell", "name": "Bell", "components": [{"type": "AudioSource", "clip": "chime"}]}]})"}}};
    try {
        rig.world().LoadSceneNow("Quiet");
        ADD_FAILURE() << "a missing clip was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/chime.wav, sounds/chime.ogg nor sounds/chime.score"), std::string::npos) << e.what();
    }
}

TEST(Audio, MuteSilencesThatSourceOnly) {
    EngineRig rig{Sounds()};
    World& w = rig.world();
    w.LoadSceneNow("Band");
    rig.Step();
    auto* drum = w.FindActive("Drum")->Get<AudioSource>();
    auto* bell = w.FindActive("Bell")->Get<AudioSource>();
    SoundId click = w.Sounds().Find("click");
    // Drops the drum's start clip, so that the indices below count from the first play after this
    // line.
    rig.audio.plays.clear();

    drum->SetMuted(true);
    // A muted source still hands its play to the audio device, marked as muted, so four plays are
    // expected and not three.
    drum->PlayOneShot(click);
    bell->PlayOneShot(click);
    bell->Play();
    drum->SetMuted(false);
    drum->PlayOneShot(click);

    ASSERT_EQ(rig.audio.plays.size(), 4u);
    EXPECT_TRUE(rig.audio.plays[0].muted);
    EXPECT_FALSE(rig.audio.plays[1].muted);
    EXPECT_FALSE(rig.audio.plays[2].muted);
    EXPECT_TRUE(rig.audio.plays[2].own);
    // The mute flag is read at each play: the same drum and clip that were muted in entry 0 are
    // heard again once the flag is cleared.
    EXPECT_FALSE(rig.audio.plays[3].muted);
    // Shows that drum and bell are separate sources; were they one, the checks on the bell would
    // say nothing about muting a single source.
    EXPECT_NE(rig.audio.plays[0].source, rig.audio.plays[1].source);
    EXPECT_FALSE(drum->Muted());
}

}  // namespace
}  // namespace lh::test
