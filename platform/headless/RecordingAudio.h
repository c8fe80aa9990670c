#pragma once
// Sound output with no device: every play is recorded, nothing is heard.

#include <string>
#include <unordered_map>
#include <vector>

#include "Platform.h"

namespace lh {

class RecordingAudio : public AudioOut {
public:
    struct Play {
        uint64_t source;
        SoundId clip;
        float volume;
        bool muted;  // the source was muted when it played, so nothing would be heard
        bool own;    // the source's own clip rather than a one-shot
    };
    void PlayOnce(uint64_t source, SoundId clip, float volume, bool muted) override {
        plays.push_back({source, clip, volume, muted || mutedSources[source], false});
    }
    void PlayOwn(uint64_t source, SoundId clip, float volume, bool, bool muted) override {
        mutedSources[source] = muted;
        plays.push_back({source, clip, volume, muted, true});
    }
    void SetMuted(uint64_t source, bool muted) override { mutedSources[source] = muted; }
    void Release(uint64_t source) override { mutedSources.erase(source); }
    bool Muted(uint64_t source) const {
        auto it = mutedSources.find(source);
        return it != mutedSources.end() && it->second;
    }

    std::vector<Play> plays;

private:
    std::unordered_map<uint64_t, bool> mutedSources;
};

}  // namespace lh
