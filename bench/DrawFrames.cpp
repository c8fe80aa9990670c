// Frames of real scenes drawn the way the window draws them on a machine without a GPU: SDL's software
// renderer into an off-screen 1280 x 720 picture in the pixel format of an X11 window (24-bit RGB), a
// frame drawn only when the window would draw it, and only where it changed. MainMenu with its turning
// sun, Level6Chest with its spinning stars, Level1Shadow while the hint finger runs, and its victory show.
// The time is per game frame of 1/60 s, drawn or not; the counters say how many frames were drawn, the
// share of the screen they drew, and how many turned pictures were made, per frame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameScene.h"
#include "SdlPainter.h"
#include "World.h"
#include "framework/WinBobbles.h"

namespace lh::bench {
namespace {

constexpr int Width = 1280, Height = 720;

struct DrawnScene : GameScene {
    explicit DrawnScene(const std::string& scene) : GameScene(scene) {
        world->SetScreenSize(Width, Height);
        target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (!renderer) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
        painter = std::make_unique<SdlPainter>(renderer, world->Sprites(), assets);
        painter->SetTargetFormat(target->format->format);
    }
    ~DrawnScene() {
        painter.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    DrawnScene(const DrawnScene&) = delete;
    DrawnScene& operator=(const DrawnScene&) = delete;

    // One game step and, when the picture changed, its drawing.
    void Frame() {
        Step();
        world->BuildDrawList(next);
        if (anyShown && SdlPainter::LooksSame(shown, next, Width, Height, &painter->Textures()) && !painter->Refining())
            return;
        painter->DrawChanged(next, Width, Height, !anyShown, changed);
        SDL_RenderFlush(renderer);
        for (const SDL_Rect& r : changed) area += static_cast<double>(r.w) * r.h / (Width * Height);
        std::swap(shown, next);
        anyShown = true;
        ++drawn;
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;
    DrawList shown, next;
    std::vector<SDL_Rect> changed;
    bool anyShown = false;
    int drawn = 0;
    double area = 0;  // screens' worth of pixels drawn
};

// Runs `warmUp` frames (pictures rasterised, the scene where it is to be measured), then measures.
void Measure(benchmark::State& state, DrawnScene& scene, int warmUp) {
    for (int i = 0; i < warmUp; ++i) scene.Frame();
    const int drawnBefore = scene.drawn;
    const double areaBefore = scene.area;
    const uint64_t turnedBefore = scene.painter->Textures().TurnedMade();
    for (auto _ : state) scene.Frame();
    state.counters["drawn_share"] =
        benchmark::Counter(static_cast<double>(scene.drawn - drawnBefore), benchmark::Counter::kAvgIterations);
    state.counters["screen_share"] = benchmark::Counter(scene.area - areaBefore, benchmark::Counter::kAvgIterations);
    state.counters["turned_made"] = benchmark::Counter(
        static_cast<double>(scene.painter->Textures().TurnedMade() - turnedBefore), benchmark::Counter::kAvgIterations);
}

// The menu stays five seconds before level select: four of them are measured.
void MainMenuDrawn(benchmark::State& state) {
    DrawnScene scene("MainMenu");
    Measure(state, scene, 30);
}

// The stars spin from the start; the hint begins after four idle seconds.
void ChestStarsDrawn(benchmark::State& state) {
    DrawnScene scene("Level6Chest");
    Measure(state, scene, 30);
}

// The finger starts after four idle seconds and comes back every five: ten seconds hold two of its runs.
void HintFingerDrawn(benchmark::State& state) {
    DrawnScene scene("Level1Shadow");
    Measure(state, scene, 270);
}

// From a second after the show starts, when the dark background is up and the bubbles rise.
void VictoryShowDrawn(benchmark::State& state) {
    DrawnScene scene("Level1Shadow");
    WinBobbles::Victory = 0;
    WinBobbles::Count = 1000000;  // the show goes on for as long as the benchmark measures
    Measure(state, scene, 90);
}

BENCHMARK(MainMenuDrawn)->Unit(benchmark::kMicrosecond)->Iterations(240)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ChestStarsDrawn)->Unit(benchmark::kMicrosecond)->Iterations(180)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(HintFingerDrawn)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(VictoryShowDrawn)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh::bench
