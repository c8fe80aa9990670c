#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SdlTask.h"

namespace lh {

namespace {

constexpr int SampleRate = 44100;
// Every clip the game makes is mono and nothing is panned, so a mono mix halves memory and mixing work.
constexpr int OutputChannels = 1;
// About 23 ms a buffer: quick enough for a tap's click, light on the audio thread.
constexpr int BufferSamples = 1024;
// Enough for a child tapping everything at once over the music; past it the oldest one-shot gives way.
constexpr int MixerChannels = 32;

int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct SdlAudio::State {
    // What a mixer channel is playing for whom, so mute and release reach the right channels.
    struct Voice {
        uint64_t source = 0;
        bool own = false;
        int volume = 0;
        uint64_t started = 0;
    };

    explicit State(const AssetSource& assets) : assets(assets) {}

    // Decodes every sound of the assets on another core while the game loads, so the first play (the
    // music, in the first frame) does not wait for it.
    void StartPreload();
    void FinishPreload();
    Mix_Chunk* Load(const std::string& path) const;
    Mix_Chunk* Clip(SoundId id);
    int FreeChannel();
    void Start(uint64_t source, SoundId clip, float volume, bool own, bool loop);
    bool Muted(uint64_t source) const {
        auto it = muted.find(source);
        return it != muted.end() && it->second;
    }

    const AssetSource& assets;
    const SoundStore* sounds = nullptr;
    bool device = false;
    bool paused = false;
    std::unordered_map<uint32_t, Mix_Chunk*> clips;  // null for a clip that failed to load
    // On a thread of SDL's own, which frees SDL's per-thread error text that a damaged file leaves.
    std::unique_ptr<SdlTask> preloader;
    std::unordered_map<std::string, Mix_Chunk*> preloaded;  // by sound name, until a play asks for them
    std::vector<Voice> voices;
    std::unordered_map<uint64_t, bool> muted;
    uint64_t plays = 0;
};

Mix_Chunk* SdlAudio::State::Load(const std::string& path) const {
    auto bytes = assets.Read(path);
    if (!bytes) return nullptr;
    // The mixer converts the file into its own buffer, so the file's bytes need not outlive this call.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

void SdlAudio::State::StartPreload() {
    // Where there are no threads (a browser build) the task runs here and now.
    preloader = std::make_unique<SdlTask>([this] {
        for (const char* extension : SoundStore::Extensions)
            for (const std::string& name : assets.List("sounds", extension))
                if (!preloaded.count(name))
                    if (Mix_Chunk* chunk = Load("sounds/" + name + extension)) preloaded.emplace(name, chunk);
    });
}

void SdlAudio::State::FinishPreload() {
    if (preloader) preloader->Wait();
}

Mix_Chunk* SdlAudio::State::Clip(SoundId id) {
    if (auto it = clips.find(id.value); it != clips.end()) return it->second;
    FinishPreload();
    Mix_Chunk* chunk = nullptr;
    if (auto it = preloaded.find(sounds->Name(id)); it != preloaded.end()) {
        chunk = it->second;
        preloaded.erase(it);
    } else {
        chunk = Load(sounds->Path(id));
    }
    if (!chunk)
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "sound %s cannot be played: %s", assets.Describe(sounds->Path(id)).c_str(),
                    Mix_GetError());
    clips.emplace(id.value, chunk);
    return chunk;
}

int SdlAudio::State::FreeChannel() {
    int count = static_cast<int>(voices.size());
    for (int c = 0; c < count; ++c)
        if (!Mix_Playing(c)) return c;
    int oldest = -1;
    for (int c = 0; c < count; ++c)
        if (!voices[c].own && (oldest < 0 || voices[c].started < voices[oldest].started)) oldest = c;
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

void SdlAudio::State::Start(uint64_t source, SoundId clip, float volume, bool own, bool loop) {
    if (!device || !sounds || !clip) return;
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    Voice& v = voices[static_cast<size_t>(channel)];
    v = {source, own, MixVolume(volume), ++plays};
    // The volume is set before the channel starts so a muted play never leaks its first buffer.
    Mix_Volume(channel, Muted(source) ? 0 : v.volume);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        v = {};
        return;
    }
    if (paused) Mix_Pause(channel);
}

SdlAudio::SdlAudio(const AssetSource& assets) : state(std::make_unique<State>(assets)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_LogInfo(SDL_LOG_CATEGORY_AUDIO, "no sound: %s", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(SampleRate, AUDIO_S16SYS, OutputChannels, BufferSamples) != 0) {
        SDL_LogInfo(SDL_LOG_CATEGORY_AUDIO, "no sound: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    state->device = true;
    state->voices.resize(static_cast<size_t>(Mix_AllocateChannels(MixerChannels)));
    state->StartPreload();
}

SdlAudio::~SdlAudio() {
    if (!state->device) return;
    state->FinishPreload();
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : state->clips)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, chunk] : state->preloaded) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::SetSounds(const SoundStore* sounds) {
    state->sounds = sounds;
}

void SdlAudio::PlayOnce(uint64_t source, SoundId clip, float volume, bool muted) {
    state->muted[source] = muted;
    state->Start(source, clip, volume, false, false);
}

void SdlAudio::PlayOwn(uint64_t source, SoundId clip, float volume, bool loop, bool muted) {
    state->muted[source] = muted;
    if (state->device) {
        for (size_t c = 0; c < state->voices.size(); ++c) {
            State::Voice& v = state->voices[c];
            if (v.source == source && v.own) {
                Mix_HaltChannel(static_cast<int>(c));
                v = {};
            }
        }
    }
    state->Start(source, clip, volume, true, loop);
}

void SdlAudio::SetMuted(uint64_t source, bool muted) {
    state->muted[source] = muted;
    if (!state->device) return;
    // A muted source keeps playing at volume 0, so unmuting the music picks it up where it is.
    for (size_t c = 0; c < state->voices.size(); ++c) {
        const State::Voice& v = state->voices[c];
        if (v.source == source && Mix_Playing(static_cast<int>(c)))
            Mix_Volume(static_cast<int>(c), muted ? 0 : v.volume);
    }
}

void SdlAudio::Release(uint64_t source) {
    state->muted.erase(source);
    if (!state->device) return;
    for (size_t c = 0; c < state->voices.size(); ++c) {
        State::Voice& v = state->voices[c];
        if (v.source != source) continue;
        if (v.own) Mix_HaltChannel(static_cast<int>(c));
        // A one-shot of a gone source plays out; it just belongs to nobody now.
        v.source = 0;
        v.own = false;
    }
}

void SdlAudio::SetPaused(bool paused) {
    if (state->paused == paused) return;
    state->paused = paused;
    if (!state->device) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool SdlAudio::HasDevice() const {
    return state->device;
}

}  // namespace lh
