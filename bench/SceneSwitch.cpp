// A scene switch as the window makes it on a machine without a GPU: the next scene's pictures rasterised
// at 1280 x 720 on the rasteriser's threads while this one helps, then its first frame drawn by SDL's
// software renderer. The time is the wall time of one switch, from the scene loaded to its first frame;
// the last scene on screen sees no new frame for that long beyond a step.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "GameScene.h"
#include "SdlPainter.h"
#include "World.h"

namespace lh::bench {
namespace {

constexpr int Width = 1280, Height = 720;

// With `again`, one painter serves every switch, as the window's does: its pictures of the last switch
// are freed (untimed) before the next, and its rasteriser's threads are those of the switch before.
void SwitchTo(benchmark::State& state, const std::string& name, bool again = false) {
    GameScene scene(name);
    scene.world->SetScreenSize(Width, Height);
    scene.Step();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    DrawList list;
    scene.world->BuildDrawList(list);
    auto makePainter = [&] {
        auto painter = std::make_unique<SdlPainter>(renderer, scene.world->Sprites(), scene.assets);
        painter->SetTargetFormat(target->format->format);
        painter->Textures().WaitForPictures(false);
        return painter;
    };
    std::unique_ptr<SdlPainter> kept = again ? makePainter() : nullptr;
    const DrawList nothing;
    for (auto _ : state) {
        if (kept) {
            state.PauseTiming();
            kept->Draw(nothing, Width, Height);
            kept->Textures().FreeUnused();
            state.ResumeTiming();
        }
        std::unique_ptr<SdlPainter> fresh = kept ? nullptr : makePainter();
        SdlPainter& painter = kept ? *kept : *fresh;
        painter.Prefetch(list, Width, Height, false);
        while (!painter.Textures().PrefetchReady())
            if (!painter.Textures().HelpRasterise()) SDL_Delay(0);
        painter.Draw(list, Width, Height);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

void SwitchToSellectScene(benchmark::State& state) {
    SwitchTo(state, "SellectScene");
}
void SwitchToLevel1Shadow(benchmark::State& state) {
    SwitchTo(state, "Level1Shadow");
}
void SwitchToLevel4Animals(benchmark::State& state) {
    SwitchTo(state, "Level4Animals");
}
void SwitchToLevel9(benchmark::State& state) {
    SwitchTo(state, "Level9");
}
void SwitchAgainToLevel1Shadow(benchmark::State& state) {
    SwitchTo(state, "Level1Shadow", true);
}

BENCHMARK(SwitchToSellectScene)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(SwitchToLevel1Shadow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(SwitchToLevel4Animals)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(SwitchToLevel9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(SwitchAgainToLevel1Shadow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh::bench
