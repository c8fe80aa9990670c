#pragma once
// Sound through SDL2_mixer: one-shot plays overlap on free mixer channels, each source has at most one
// own clip (looping or not), and a source's mute flag silences only what that source plays.

#include <memory>

#include "Assets.h"
#include "Platform.h"

namespace lh {

// Sound through SDL2_mixer. Without an audio device it stays silent and never fails.
class SdlAudio : public AudioOut {
public:
    explicit SdlAudio(const AssetSource& assets);
    ~SdlAudio() override;
    // Where clip ids are looked up; set once the world exists. Plays before that are dropped.
    void SetSounds(const SoundStore* sounds);
    void PlayOnce(uint64_t source, SoundId clip, float volume, bool muted) override;
    void PlayOwn(uint64_t source, SoundId clip, float volume, bool loop, bool muted) override;
    void SetMuted(uint64_t source, bool muted) override;
    void Release(uint64_t source) override;
    void SetPaused(bool paused) override;
    // False when no audio device could be opened: every play is then silent.
    bool HasDevice() const;

    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace lh
