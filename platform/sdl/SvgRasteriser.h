#pragma once
// Turns SVG pictures into pixels at any size through SDL_image, stretched to fill the asked size. The
// work runs on a few threads of the rasteriser's own, never more than the machine has cores (counting
// the caller's, which helps while it waits); a big picture is cut into horizontal bands that go to
// several of them, so a full-screen background is ready for the first frame. A part of a picture can be
// made alone, as the same pixels the whole would have there.

#include <SDL_surface.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

#include "RasterCache.h"
#include "SdlTask.h"

namespace lh {

class SvgRasteriser {
public:
    // Pictures with at least twice this many pixels are split into bands of at least this many.
    static constexpr int BandPixels = 1 << 16;

    // At most `threads` threads at a time, the caller's included while it waits; 0: one per core.
    explicit SvgRasteriser(int threads = 0);
    // Drops the work not yet begun and waits for the rest.
    ~SvgRasteriser();
    SvgRasteriser(const SvgRasteriser&) = delete;
    SvgRasteriser& operator=(const SvgRasteriser&) = delete;

    // As a part: the whole picture.
    static constexpr SDL_Rect Whole{0, 0, 0, 0};

    struct Job;
    using Handle = std::shared_ptr<Job>;
    // Queues the picture at width x height px in `format` (a 32-bit format with alpha; the texture format
    // a renderer takes without converting); with a `part` of it (px of that size), only that part is made,
    // a picture of part.w x part.h px. Work starts at once on a free thread.
    Handle Start(std::string svg, float naturalWidth, float naturalHeight, int width, int height,
                 Uint32 format = SDL_PIXELFORMAT_RGBA32, SDL_Rect part = Whole);
    // True once the picture of `job` is made (then Take returns at once).
    static bool Done(const Handle& job);
    // The picture of `job`, waiting for it and meanwhile rasterising queued bands on this thread; null when
    // it cannot be read. The caller frees it; a second Take gives null.
    SDL_Surface* Take(const Handle& job);
    // Rasterises one queued band on this thread, if any is waiting: false when none is.
    bool HelpOnce();
    // How many pictures have been made so far; and waiting until more than `seen` have, for at most
    // `seconds` (false when none came).
    uint64_t Completed();
    bool AwaitCompleted(uint64_t seen, double seconds);
    int Threads() const { return threads; }
    // Pictures started from now on are read from `cache` when it holds them, and kept there once made
    // (none: every picture is rasterised). The cache must outlive the rasteriser's work.
    void UseCache(RasterCache* cache) { diskCache = cache; }

    // One picture (or a part of it), rasterised with as many threads as the machine has cores. The caller
    // frees it.
    static SDL_Surface* Rasterise(const std::string& svg, float naturalWidth, float naturalHeight, int width,
                                  int height, Uint32 format = SDL_PIXELFORMAT_RGBA32, SDL_Rect part = Whole);

    // The SVG with its root element set so rows top .. top + rows and columns left .. left + cols of a
    // width x height rendering fill exactly cols x rows px, aspect left free; rows or cols below 0 mean all
    // of them.
    static std::string Stretched(const std::string& svg, float naturalWidth, float naturalHeight, int width, int height,
                                 int top = 0, int rows = -1, int left = 0, int cols = -1);

private:
    struct Band {
        Handle job;
        int index = 0;
    };
    // A worker's loop: with `stay`, it waits for more bands when the queue is empty, until the rasteriser goes.
    void Work(bool stay);
    void Run(const Band& band);
    bool PopBand(Band& band);

    int threads;
    RasterCache* diskCache = nullptr;
    std::mutex lock;
    std::condition_variable finished;  // a job has been completed
    // Released once for each band that comes into the queue, and once for each worker when the rasteriser
    // goes.
    std::counting_semaphore<> wake{0};
    std::deque<Band> queue;
    bool stopping = false;   // under `lock`
    uint64_t completed = 0;  // jobs done (under `lock`)
    std::vector<std::unique_ptr<SdlTask>> workers;
};

}  // namespace lh
