#pragma once
// The window the game runs in, and its loop: events, fixed 1/60 s game steps driven by real time, and
// drawing only when the picture changed, so a still scene costs next to nothing. One pass of the loop is
// Frame(); the native loop calls it and sleeps until the next step is due, the browser calls it once per
// display frame.

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FrameLoop.h"
#include "ParentExits.h"
#include "RasterCache.h"
#include "Platform.h"
#include "SdlAudio.h"
#include "SdlInput.h"
#include "SdlPainter.h"
#include "StepClock.h"
#include "WindowOptions.h"

namespace lh {

class GameWindow {
public:
    GameWindow(FrameLoop& loop, const AssetSource& assets, const WindowOptions& options, SdlAudio* audio);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Sets what connecting to the display reads from the environment. Opening a window does it too, but
    // the environment must not change once other threads run: call it before any starts.
    static void PrepareEnvironment();

    // Opens the window and runs until it closes or the game time is up. False with a message when there
    // is no display or no renderer.
    bool Run(std::string& error);
    // Opens the window with the scene as its start steps left it. False with a message on failure.
    bool Open(std::string& error);
    // One pass of the loop: the events so far, the game steps that real time calls for, and the picture
    // when it changed. False once the window closed or the game time is up.
    bool Frame();
#ifdef __EMSCRIPTEN__
    // Hands the loop to the browser, which calls Frame once per display frame from then on; returns at
    // once. The window must live as long as the page.
    void RunInBrowser();
#endif

private:
    // Connects to the display and picks the window's size: the asked one, shrunk to fit the screen.
    bool StartVideo(std::string& error);
    bool OpenWindow(std::string& error);
    // Swaps the renderer SDL made for its software one where that one draws on the CPU anyway (a
    // software OpenGL), and notes why the renderer drawn with is the one it is.
    void ChooseRendererFor();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    // Quits, or asks the game to go back, when the parent's keys say so.
    void Act(ParentExits::Action action);
    void UpdateSize();
    // Stands the game still (or lets it go on) when the window is minimised, hidden or in the background,
    // or (in a web page) while the screen is taller than wide.
    void UpdatePaused();
    void DrawIfChanged();
    // The game's icon (icon.svg of its assets) on the window; content without one leaves SDL's.
    void ShowIcon();
    void WaitForNextStep();
    // A new scene has loaded: its pictures are rasterised on other cores while the old scene stays on
    // screen, and the old scene's pictures are freed. Game time stands still until they are ready.
    void StartSwitch();
    // True when no switch waits for its pictures (any more). While one does, each pass spends only a
    // slice of a frame on it, so the loop keeps coming round at the pace of the game's steps.
    bool SwitchDone();
    void LogPass();
    // --watch: looks for an author's edits now and then; a good one restarts the scene with its pictures
    // made afresh, a bad one frames the picture in red until the next good one.
    void Watch();
    void DrawBadEditFrame();

    FrameLoop& loop;
    World& world;
    const AssetSource& assets;
    WindowOptions options;
    SdlAudio* audio;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Pictures kept on disk for the next start; it outlives the painter, whose rasteriser writes to it.
    std::unique_ptr<RasterCache> rasterCache;
    std::string rendererReason;  // why `renderer` is the one drawn with
    std::unique_ptr<SdlPainter> painter;
    uint64_t lastWatch = 0;  // performance counter of the last look for edits
    bool badEdit = false;    // the last edit was refused: the last good scene runs, framed in red
    SdlInput input;
    ParentExits exits;
    StepClock clock;
    DrawList shown, next;
    // The window's picture is SDL's software renderer's: only the rectangles that changed are drawn and
    // presented, `changed` those of the last frame.
    bool presentChanged = false;
    std::vector<SDL_Rect> changed;
    bool anyShown = false;
    bool mustDraw = true;
    bool running = true;
    bool minimised = false, hidden = false, background = false, upright = false, paused = false;
    int windowWidth = 1, windowHeight = 1;  // asked for, in points
    int pixelWidth = 1, pixelHeight = 1;
    uint64_t lastTick = 0;
    std::string drawnScene;  // the scene whose pictures the painter holds
    bool switching = false;
    // The next scene as its first frame will show it, and how many of its items have been prefetched.
    DrawList coming;
    size_t comingPrefetched = 0;
    uint64_t switchStart = 0;
    uint64_t passStart = 0;  // when the current pass of the loop began
    // What the current pass spent its time on, for the pass log: a part that took a while is named
    // there with its milliseconds.
    struct PassParts {
        enum Part { Events, Switch, Steps, List, Draw, Present, Count };
        static constexpr double ShownMs = 0.5;
        uint64_t ticks[Count] = {};
        uint64_t last = 0;
        void Begin();
        // The time since the last mark goes to `part`.
        void Mark(Part part);
    } parts;
    std::FILE* passLog = nullptr;
    uint64_t opened = 0;
};

}  // namespace lh
