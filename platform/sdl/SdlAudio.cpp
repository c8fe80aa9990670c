#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "MusicDuck.h"
#include "MusicScore.h"
#include "MusicStream.h"
#include "SdlTask.h"

namespace lh {

namespace {

#if defined(__linux__) && !defined(__ANDROID__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints a screenful of its own errors on every start. SDL loads the library
// at run time; loading it first, and for good, lets its error printing be switched off before SDL
// opens it (the same library instance is shared). The game then says once that it has no sound.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}
#else
void QuietAlsa() {}
#endif

// The mixer's functions the game calls. Natively they are looked up in the mixer's library when the
// sound device opens, on the opener's thread: the library and the codecs it brings (about 60 of them,
// from FluidSynth to GLib) then load beside the first frame rather than before the game starts, about
// 3 ms of every start. Where the mixer is linked in (a browser build) they are its own.
#define LH_MIXER_FUNCTIONS(X)                                                                                   \
    X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_LoadWAV_RW) X(Mix_FreeChunk)             \
    X(Mix_PlayChannel) X(Mix_Playing) X(Mix_HaltChannel) X(Mix_Volume) X(Mix_Pause) X(Mix_Resume)             \
    X(Mix_HookMusic) X(Mix_QuerySpec)

struct Mixer {
#define LH_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    LH_MIXER_FUNCTIONS(LH_MIXER_POINTER)
#undef LH_MIXER_POINTER

    // False with a message when the library or one of its functions is missing.
    bool Load(const std::string& library, std::string& error) {
#ifdef LH_MIXER_AT_RUN_TIME
        // The library stays loaded for the life of the game: not all of its codecs can be unloaded safely.
        void* handle = SDL_LoadObject(library.c_str());
        if (!handle) {
            error = std::string("the mixer cannot be loaded: ") + SDL_GetError();
            return false;
        }
#define LH_MIXER_LOOKUP(name)                                                                 \
    name = reinterpret_cast<decltype(&::name)>(SDL_LoadFunction(handle, #name));              \
    if (!name) {                                                                              \
        error = library + " has no " #name;                                                   \
        return false;                                                                         \
    }
        LH_MIXER_FUNCTIONS(LH_MIXER_LOOKUP)
#undef LH_MIXER_LOOKUP
#else
        (void)library;
        (void)error;
#define LH_MIXER_LINKED(name) name = &::name;
        LH_MIXER_FUNCTIONS(LH_MIXER_LINKED)
#undef LH_MIXER_LINKED
#endif
        return true;
    }
};

constexpr int SampleRate = 44100;
// Every clip the game makes is mono and nothing is panned, so a mono mix halves memory and mixing work.
constexpr int OutputChannels = 1;
// About 23 ms a buffer: quick enough for a tap's click, light on the audio thread.
constexpr int BufferSamples = 1024;
// Enough for a child tapping everything at once over the music; past it the oldest one-shot gives way.
constexpr int MixerChannels = 32;
// A clip of this kind is a score, played as music made on the device's thread.
constexpr std::string_view ScoreExtension = ".score";

int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::mutex& SdlSubsystemLock() {
    static std::mutex lock;
    return lock;
}

struct SdlAudio::State {
    // What a mixer channel is playing for whom, so mute and release reach the right channels.
    struct Voice {
        uint64_t source = 0;
        bool own = false;
        int volume = 0;
        uint64_t started = 0;
        bool loop = false;  // an own looping clip plays as music: the duck reaches it
    };
    // An own clip asked for before the device and the sounds were ready.
    struct Waiting {
        SoundId clip;
        float volume = 1;
        bool loop = false;
    };

    State(const AssetSource& assets, std::string mixerLibrary) : assets(assets), mixerLibrary(std::move(mixerLibrary)) {}

    // Opens the device; on a failure shuts the subsystem down again, off the game's thread (SDL's ALSA
    // hotplug thread takes about 100 ms to stop). Runs on the opener.
    void OpenDevice();
    void TakeUpDevice();
    // Decodes every WAV sound of the assets on another core while the game loads, so the first play
    // does not wait for it. Ogg files are decoded when first played; a score is music made as it plays.
    void StartPreload();
    bool Preloading() const { return preloader && !preloader->Done(); }
    void FinishPreload();
    Mix_Chunk* Load(const std::string& path) const;
    Mix_Chunk* Clip(SoundId id);
    int FreeChannel();
    void Start(uint64_t source, SoundId clip, float volume, bool own, bool loop);
    // The source's score, made into music as the device plays it, unless another source's music plays
    // already: there is one music.
    void StartMusic(uint64_t source, SoundId clip, float volume);
    void StopMusic();
    void StopOwn(uint64_t source);
    bool Muted(uint64_t source) const {
        auto it = muted.find(source);
        return it != muted.end() && it->second;
    }
    // The mixer volume of music at `volume` from `source`: silent when muted, else dipped by the duck.
    int MusicLevel(uint64_t source, int volume) const;
    // Sets every music's volume for the duck's gain now; once the dip is over, its last call restores it.
    void ApplyDuck();

    const AssetSource& assets;
    const std::string mixerLibrary;
    Mixer mix;  // loaded by the opener before it says the device is open
    const SoundStore* sounds = nullptr;
    std::unique_ptr<SdlTask> opener;
    std::atomic<bool> opened{false};  // written by the opener before it ends
    bool settled = false;             // the opener's outcome has been taken up
    bool device = false;
    bool paused = false;
    std::unordered_map<uint32_t, Mix_Chunk*> clips;  // null for a clip that failed to load
    // On a thread of SDL's own, which frees SDL's per-thread error text that a damaged file leaves.
    std::unique_ptr<SdlTask> preloader;
    std::unordered_map<std::string, Mix_Chunk*> preloaded;  // by sound name, until a play asks for them
    std::unordered_map<uint64_t, Waiting> waiting;           // by source
    std::vector<Voice> voices;
    std::unordered_map<uint64_t, bool> muted;
    uint64_t plays = 0;
    // The music, made on the device's thread while it plays.
    std::unique_ptr<MusicStream> music;
    uint64_t musicSource = 0;
    uint64_t musicSeed = 1;
    float musicDuck = 1;
    // One-shot effects dip the music; `ducking` while the dip's levels still need setting.
    MusicDuck duck;
    bool ducking = false;
};

double SdlAudio::Now() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

int SdlAudio::State::MusicLevel(uint64_t source, int volume) const {
    if (Muted(source)) return 0;
    return static_cast<int>(std::lround(volume * duck.Gain(Now())));
}

void SdlAudio::State::ApplyDuck() {
    if (!device) return;
    if (music) music->SetDuck(musicDuck * static_cast<float>(duck.Gain(Now())));
    for (size_t c = 0; c < voices.size(); ++c) {
        const Voice& v = voices[c];
        if (v.own && v.loop && mix.Mix_Playing(static_cast<int>(c)))
            mix.Mix_Volume(static_cast<int>(c), MusicLevel(v.source, v.volume));
    }
    ducking = duck.Active(Now());
}

void SdlAudio::State::OpenDevice() {
    std::string missing;
    if (!mix.Load(mixerLibrary, missing)) {
        SDL_Log("no sound (%s): the game runs without sound", missing.c_str());
        return;
    }
    QuietAlsa();
    {
        std::lock_guard hold(SdlSubsystemLock());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_Log("no sound device (%s): the game runs without sound", SDL_GetError());
            return;
        }
    }
    if (mix.Mix_OpenAudio(SampleRate, AUDIO_S16SYS, OutputChannels, BufferSamples) != 0) {
        SDL_Log("no sound device (%s): the game runs without sound", Mix_GetError());
        std::lock_guard hold(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    opened.store(true, std::memory_order_release);
}

void SdlAudio::State::TakeUpDevice() {
    opener->Wait();
    settled = true;
    device = opened.load(std::memory_order_acquire);
    if (!device) {
        waiting.clear();
        return;
    }
    voices.resize(static_cast<size_t>(mix.Mix_AllocateChannels(MixerChannels)));
    if (paused) mix.Mix_Pause(-1);
    StartPreload();
}

Mix_Chunk* SdlAudio::State::Load(const std::string& path) const {
    auto bytes = assets.Read(path);
    if (!bytes) return nullptr;
    // The mixer converts the file into its own buffer, so the file's bytes need not outlive this call.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    return rw ? mix.Mix_LoadWAV_RW(rw, 1) : nullptr;
}

void SdlAudio::State::StartPreload() {
    // Where there are no threads (a browser build) the task runs here and now.
    preloader = std::make_unique<SdlTask>([this] {
        for (const std::string& name : assets.List("sounds", ".wav"))
            if (!preloaded.count(name))
                if (Mix_Chunk* chunk = Load("sounds/" + name + ".wav")) preloaded.emplace(name, chunk);
    });
}

void SdlAudio::State::FinishPreload() {
    if (preloader) preloader->Wait();
}

Mix_Chunk* SdlAudio::State::Clip(SoundId id) {
    if (auto it = clips.find(id.value); it != clips.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    // While the preloader still runs its list is its own: the clip is read here instead of waited for.
    auto it = Preloading() ? preloaded.end() : preloaded.find(sounds->Name(id));
    if (it != preloaded.end()) {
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
        if (!mix.Mix_Playing(c)) return c;
    int oldest = -1;
    for (int c = 0; c < count; ++c)
        if (!voices[c].own && (oldest < 0 || voices[c].started < voices[oldest].started)) oldest = c;
    if (oldest >= 0) mix.Mix_HaltChannel(oldest);
    return oldest;
}

void SdlAudio::State::Start(uint64_t source, SoundId clip, float volume, bool own, bool loop) {
    if (!device || !sounds || !clip) return;
    if (sounds->Path(clip).ends_with(ScoreExtension)) {
        // A score is music: it plays as a source's looping own clip, never on a channel.
        if (own && loop) StartMusic(source, clip, volume);
        return;
    }
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    Voice& v = voices[static_cast<size_t>(channel)];
    v = {source, own, MixVolume(volume), ++plays, own && loop};
    // The volume is set before the channel starts so a muted play never leaks its first buffer.
    mix.Mix_Volume(channel, v.loop ? MusicLevel(source, v.volume) : Muted(source) ? 0 : v.volume);
    if (mix.Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        v = {};
        return;
    }
    if (paused) mix.Mix_Pause(channel);
    // A heard effect dips the music from the same mixing buffer on, so the click is never lost in it.
    if (!own && v.volume > 0 && !Muted(source)) {
        duck.Start(Now());
        ApplyDuck();
    }
}

void SdlAudio::State::StartMusic(uint64_t source, SoundId clip, float volume) {
    const std::string& path = sounds->Path(clip);
    if (music && musicSource != source) return;
    StopMusic();
    auto text = assets.Read(path);
    std::string error;
    auto score = text ? synth::ParseScore(*text, error) : std::nullopt;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!score || !mix.Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS) {
        SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "the music %s cannot be played: %s", assets.Describe(path).c_str(),
                    score ? "the sound device does not take 16-bit samples" : error.c_str());
        return;
    }
    music = std::make_unique<MusicStream>(std::move(*score), musicSeed, rate, channels);
    musicSource = source;
    // The level comes first so a muted start is silent from its first sample.
    music->SetVolume(volume);
    music->SetMuted(Muted(source));
    music->SetDuck(musicDuck * static_cast<float>(duck.Gain(Now())));
    music->SetPaused(paused);
    mix.Mix_HookMusic(&MusicStream::Fill, music.get());
}

void SdlAudio::State::StopMusic() {
    if (!music) return;
    // Once the hook is off (the mixer takes the device's lock for it) the device no longer reads the stream.
    mix.Mix_HookMusic(nullptr, nullptr);
    music.reset();
    musicSource = 0;
}

void SdlAudio::State::StopOwn(uint64_t source) {
    waiting.erase(source);
    if (!device) return;
    if (music && musicSource == source) StopMusic();
    for (size_t c = 0; c < voices.size(); ++c) {
        Voice& v = voices[c];
        if (v.source == source && v.own) {
            mix.Mix_HaltChannel(static_cast<int>(c));
            v = {};
        }
    }
}

SdlAudio::SdlAudio(const AssetSource& assets, Open when, std::string mixerLibrary)
    : state(std::make_unique<State>(assets, std::move(mixerLibrary))) {
    if (when == Open::Now) {
        StartOpening();
        WaitUntilReady();
    }
}

void SdlAudio::StartOpening() {
    if (state->opener) return;
    state->opener = std::make_unique<SdlTask>([s = state.get()] { s->OpenDevice(); });
}

void SdlAudio::Poll() {
    State& s = *state;
    if (s.opener && !s.settled && s.opener->Done()) s.TakeUpDevice();
    if (s.ducking) s.ApplyDuck();
    if (!s.device || s.waiting.empty() || s.Preloading()) return;
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& [source, w] : waiting) s.Start(source, w.clip, w.volume, true, w.loop);
}

void SdlAudio::WaitUntilReady() {
    if (state->opener) state->opener->Wait();
    Poll();
    state->FinishPreload();
    Poll();
}

SdlAudio::~SdlAudio() {
    if (state->opener) state->opener->Wait();
    if (!state->device) return;
    const Mixer& mix = state->mix;
    state->FinishPreload();
    mix.Mix_HaltChannel(-1);
    state->StopMusic();
    for (auto& [id, chunk] : state->clips)
        if (chunk) mix.Mix_FreeChunk(chunk);
    for (auto& [name, chunk] : state->preloaded) mix.Mix_FreeChunk(chunk);
    mix.Mix_CloseAudio();
    std::lock_guard hold(SdlSubsystemLock());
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
    State& s = *state;
    s.muted[source] = muted;
    s.StopOwn(source);
    // Until the device is open (or found missing) and the short sounds are decoded, the clip waits.
    if (!s.settled || (s.device && s.Preloading())) {
        if (clip) s.waiting[source] = {clip, volume, loop};
        return;
    }
    s.Start(source, clip, volume, true, loop);
}

void SdlAudio::SetMuted(uint64_t source, bool muted) {
    State& s = *state;
    s.muted[source] = muted;
    if (!s.device) return;
    const Mixer& mix = s.mix;
    // A muted music goes on unheard, so unmuting picks it up where it is.
    if (s.music && s.musicSource == source) s.music->SetMuted(muted);
    for (size_t c = 0; c < s.voices.size(); ++c) {
        const State::Voice& v = s.voices[c];
        if (v.source == source && mix.Mix_Playing(static_cast<int>(c)))
            mix.Mix_Volume(static_cast<int>(c), v.loop ? s.MusicLevel(source, v.volume) : muted ? 0 : v.volume);
    }
}

void SdlAudio::Release(uint64_t source) {
    State& s = *state;
    s.muted.erase(source);
    s.waiting.erase(source);
    if (!s.device) return;
    const Mixer& mix = s.mix;
    if (s.music && s.musicSource == source) s.StopMusic();
    for (size_t c = 0; c < s.voices.size(); ++c) {
        State::Voice& v = s.voices[c];
        if (v.source != source) continue;
        if (v.own) mix.Mix_HaltChannel(static_cast<int>(c));
        // A one-shot of a gone source plays out; it just belongs to nobody now.
        v.source = 0;
        v.own = false;
    }
}

void SdlAudio::SetPaused(bool paused) {
    if (state->paused == paused) return;
    state->paused = paused;
    if (!state->device) return;
    const Mixer& mix = state->mix;
    if (paused)
        mix.Mix_Pause(-1);
    else
        mix.Mix_Resume(-1);
    if (state->music) state->music->SetPaused(paused);
}

bool SdlAudio::HasDevice() const {
    return state->device;
}

double SdlAudio::MusicGain() const {
    return state->duck.Gain(Now());
}

bool SdlAudio::PlaysMusic() const {
    return state->music != nullptr;
}

void SdlAudio::SetMusicSeed(uint64_t seed) {
    state->musicSeed = seed;
}

void SdlAudio::SetMusicDuck(float level) {
    state->musicDuck = level;
    if (state->music) state->music->SetDuck(level * static_cast<float>(state->duck.Gain(Now())));
}

}  // namespace lh
