#pragma once
// The real front end on SDL2: a window with sharp SVG drawing, mouse and touch, mixed sound, and the
// software screenshot that also serves headless runs.

#include <functional>
#include <memory>
#include <string>

#include "Assets.h"
#include "Platform.h"

namespace lh {

class World;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    double seconds = -1;  // stop after this much game time; below 0 runs until the window closes
    std::string title = "Little Hands";
};

// Sound through SDL2_mixer. Without an audio device it stays silent and never fails.
class SdlAudio : public AudioOut {
public:
    explicit SdlAudio(const AssetSource& assets);
    ~SdlAudio() override;
    // Where clip ids are looked up; set once the world exists.
    void SetSounds(const SoundStore* sounds);
    void PlayOnce(uint64_t source, SoundId clip, float volume, bool muted) override;
    void PlayOwn(uint64_t source, SoundId clip, float volume, bool loop, bool muted) override;
    void SetMuted(uint64_t source, bool muted) override;
    void Release(uint64_t source) override;
    void SetPaused(bool paused) override;
    bool HasDevice() const;

    struct State;

private:
    std::unique_ptr<State> state;
};

// Runs the world in a window until it closes or the game time is up. `beforeStep` may change each
// frame's input (the autoplay player). Returns the process exit code.
int RunWindow(World& world, const AssetSource& assets, const WindowOptions& options,
              const std::function<void(InputFrame&)>& beforeStep, AudioOut* audio);

// Draws a frame in software at width x height and writes it as a PNG. False with a message on failure.
bool SaveScreenshot(const DrawList& frame, const SpriteStore& sprites, const AssetSource& assets, int width,
                    int height, const std::string& file, std::string& error);

// True when a display can be opened (a window is possible).
bool DisplayAvailable();

}  // namespace lh
