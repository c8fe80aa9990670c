#pragma once
// Sound through SDL2_mixer: one-shot plays overlap on free mixer channels, each source has at most one
// own clip (looping or not), and a source's mute flag silences only what that source plays.

#include <memory>
#include <mutex>
#include <cstdint>
#include <string>

#include "Assets.h"
#include "Platform.h"

namespace lh {

// SDL's count of who uses which subsystem is not safe across threads, and the sound device is opened on
// a thread of its own: every SDL_InitSubSystem and SDL_QuitSubSystem of the front end holds this lock.
std::mutex& SdlSubsystemLock();

// Sound through SDL2_mixer. Without an audio device (or without the mixer) it stays silent and never fails. A
// looping score (the music) is made into sound as the device plays it, on the device's own thread.
class SdlAudio : public AudioOut {
public:
    enum class Open {
        Now,       // the device is opened and the sounds decoded before the constructor returns
        OnWorker,  // nothing is opened until StartOpening; the game's thread never waits for the device
    };
    // The mixer's library, where it is loaded when the device opens rather than linked in.
    static constexpr const char* MixerLibrary = "libSDL2_mixer-2.0.so.0";
    // `mixerLibrary`: where the mixer is loaded from (where it is not linked in). Without it the game
    // says so once and runs silent.
    explicit SdlAudio(const AssetSource& assets, Open when = Open::Now, std::string mixerLibrary = MixerLibrary);
    ~SdlAudio() override;
    // Opens the device on another core (here and now where there are no threads), once the video
    // subsystem is up. Own clips asked for until the device and the sounds are ready start then; one-shots
    // asked for before the device is open are dropped, as a click heard late would be wrong.
    void StartOpening();
    // Takes the device up once it is open and starts the own clips that waited for it. Never waits; call
    // it once a frame.
    void Poll();
    // Waits until the opening and the decoding of the sounds have ended, then polls.
    void WaitUntilReady();
    // Where clip ids are looked up; set once the world exists. Plays before that are dropped.
    void SetSounds(const SoundStore* sounds);
    void PlayOnce(uint64_t source, SoundId clip, float volume, bool muted) override;
    void PlayOwn(uint64_t source, SoundId clip, float volume, bool loop, bool muted) override;
    void SetMuted(uint64_t source, bool muted) override;
    void Release(uint64_t source) override;
    void SetPaused(bool paused) override;
    // False when no audio device could be opened (or it is not open yet): every play is then silent.
    bool HasDevice() const;
    // True while a score's music plays (or goes on unheard, muted or paused).
    bool PlaysMusic() const;
    // The seed the music is arranged from: the same seed, the same music. Set before it starts.
    void SetMusicSeed(uint64_t seed);
    // Lowers the music to `level` (1 none, 0.5 about 6 dB under) until set again; eased, never a click.
    void SetMusicDuck(float level);
    // The dip the music is played at now under a one-shot effect: from 1 down to about 6 dB under (mute,
    // volume and SetMusicDuck aside). The music's samples and every looping own clip are multiplied by it.
    double MusicGain() const;
    // The steady clock, in seconds, that the dip runs on.
    static double Now();

    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace lh
