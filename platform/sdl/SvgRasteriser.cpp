#include "SvgRasteriser.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "SdlImage.h"
#include "SdlTask.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#endif

namespace lh {

namespace {

// The workers give way to the loop: on a busy machine a worker woken for a picture could take the core
// of the thread that woke it, and the loop (or the display server it waits on) sat out a time slice of
// the scheduler's while the other cores were taken. Linux's batch policy keeps a woken thread from
// taking another's core; the work still gets the same share of the machine.
void GiveWayToTheLoop() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
#endif
}

// Each band parses and flattens the whole picture again: 0.1-1.5 ms for a background, against 13-27 ms
// for filling the pixels of a 1280 x 720 one. Up to a dozen bands pay (a switch to Level1Shadow waits
// 10 ms for its pictures with 12, 19 ms with 4); past that, handing the bands round costs more.
constexpr int MaxBands = 12;
constexpr int MinBandRows = 32;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Rasterises and converts in one go, so a band's conversion also runs on its own core.
SDL_Surface* RasteriseWhole(const std::string& svg, int width, int height, Uint32 format) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = SdlImage::Shared().LoadSizedSvg(rw, width, height);
    SDL_RWclose(rw);
    if (!surface || surface->format->format == format) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

std::string SvgRasteriser::Stretched(const std::string& svg, float naturalWidth, float naturalHeight, int width,
                                     int height, int top, int rows, int left, int cols) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    size_t i = open + 4, n = svg.size();
    std::string tag = "<svg";
    double box[4] = {0, 0, naturalWidth, naturalHeight};
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Copies the root's attributes but its size, aspect rule and view box, which are set anew below.
    while (i < n) {
        while (i < n && space(svg[i])) ++i;
        if (i >= n || svg[i] == '>' || svg[i] == '/') break;
        size_t nameStart = i;
        while (i < n && !space(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
        std::string name = svg.substr(nameStart, i - nameStart);
        while (i < n && space(svg[i])) ++i;
        if (i >= n || svg[i] != '=') {
            tag += " " + name;
            continue;
        }
        ++i;
        while (i < n && space(svg[i])) ++i;
        if (i >= n || (svg[i] != '"' && svg[i] != '\'')) break;
        size_t close = svg.find(svg[i], i + 1);
        if (close == std::string::npos) return svg;
        std::string value = svg.substr(i + 1, close - i - 1);
        std::string attribute = svg.substr(nameStart, close + 1 - nameStart);
        i = close + 1;
        if (name == "width" || name == "height" || name == "preserveAspectRatio") continue;
        if (name == "viewBox") {
            std::replace(value.begin(), value.end(), ',', ' ');
            std::istringstream in(value);
            double v[4];
            if (in >> v[0] >> v[1] >> v[2] >> v[3] && v[2] > 0 && v[3] > 0) std::copy(v, v + 4, box);
            continue;
        }
        tag += " " + attribute;
    }
    if (rows < 0) rows = height - top;
    if (cols < 0) cols = width - left;
    // A band or part is a slice of the view box: same scale, shifted by whole pixel rows and columns.
    double unitsPerRow = box[3] / std::max(height, 1), unitsPerCol = box[2] / std::max(width, 1);
    std::string x = cols == width ? Number(box[0]) : Number(box[0] + left * unitsPerCol);
    std::string w = cols == width ? Number(box[2]) : Number(cols * unitsPerCol);
    tag += " width=\"" + std::to_string(cols) + "\" height=\"" + std::to_string(rows) +
           "\" preserveAspectRatio=\"none\" viewBox=\"" + x + " " + Number(box[1] + top * unitsPerRow) + " " + w + " " +
           Number(rows * unitsPerRow) + "\"";
    return svg.substr(0, open) + tag + svg.substr(i);
}

struct SvgRasteriser::Job {
    ~Job() {
        for (SDL_Surface* part : parts)
            if (part) SDL_FreeSurface(part);
        if (whole) SDL_FreeSurface(whole);
        if (result) SDL_FreeSurface(result);
    }
    // Copies a band made into its rows of the whole picture: false when it does not fit (it went wrong).
    bool Place(SDL_Surface* part, int top, int rows);
    // The whole picture once every band is placed, or rasterised the plain way when a band went wrong.
    void Assemble();

    std::string svg;
    float naturalWidth = 0, naturalHeight = 0;
    int fullWidth = 0, fullHeight = 0;        // the whole picture's size
    int partLeft = 0, partTop = 0;            // where the part made begins in it
    int width = 0, height = 0, rowsEach = 0;  // the part's size
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    std::vector<SDL_Surface*> parts;  // one per band that could not be placed, until assembled
    int bands = 0;
    int left = 0;    // bands not yet rasterised (under the rasteriser's lock)
    int placed = 0;  // bands copied into `whole` (under the rasteriser's lock)
    std::once_flag wholeMade;
    SDL_Surface* whole = nullptr;  // the picture the bands are copied into as they come
    SDL_Surface* result = nullptr;
    std::atomic<bool> done{false};
    RasterCache* cache = nullptr;  // where the picture is kept once made, when anywhere
    uint64_t cacheKey = 0;
    bool cached = false;  // the cache holds it: its one band reads it from there
};

void SvgRasteriser::Job::Assemble() {
    if (parts.size() == 1) {
        result = parts[0];
        parts.clear();
        return;
    }
    for (SDL_Surface*& part : parts)
        if (part) SDL_FreeSurface(part);
    parts.clear();
    if (whole && placed == bands) {
        result = whole;
        whole = nullptr;
        return;
    }
    if (whole) SDL_FreeSurface(whole);
    whole = nullptr;
    // Something went wrong with the bands (an unreadable file, a size SDL_image chose itself): the plain way.
    result = RasteriseWhole(
        Stretched(svg, naturalWidth, naturalHeight, fullWidth, fullHeight, partTop, height, partLeft, width), width,
        height, format);
}

bool SvgRasteriser::Job::Place(SDL_Surface* part, int top, int rows) {
    if (!part || part->w != width || part->h != rows || part->format->format != format || top + rows > height)
        return false;
    // The first band done makes the whole picture while the others are still at work.
    std::call_once(wholeMade, [this] { whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format); });
    if (!whole) return false;
    for (int y = 0; y < part->h; ++y)
        std::memcpy(static_cast<Uint8*>(whole->pixels) + static_cast<size_t>(top + y) * whole->pitch,
                    static_cast<const Uint8*>(part->pixels) + static_cast<size_t>(y) * part->pitch,
                    static_cast<size_t>(width) * 4);
    return true;
}

SvgRasteriser::SvgRasteriser(int threads)
    : threads(threads > 0 ? threads : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

SvgRasteriser::~SvgRasteriser() {
    {
        std::lock_guard hold(lock);
        queue.clear();
        stopping = true;
    }
    wake.release(static_cast<std::ptrdiff_t>(workers.size()));
    for (auto& w : workers) w->Wait();
}

SvgRasteriser::Handle SvgRasteriser::Start(std::string svg, float naturalWidth, float naturalHeight, int width,
                                           int height, Uint32 format, SDL_Rect part) {
    if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(format)) format = SDL_PIXELFORMAT_RGBA32;
    auto job = std::make_shared<Job>();
    job->svg = std::move(svg);
    job->naturalWidth = naturalWidth;
    job->naturalHeight = naturalHeight;
    job->fullWidth = width;
    job->fullHeight = height;
    // A part that is not inside the picture, or empty, stands for the whole.
    if (part.w > 0 && part.h > 0 && part.x >= 0 && part.y >= 0 && part.x + part.w <= width &&
        part.y + part.h <= height) {
        job->partLeft = part.x;
        job->partTop = part.y;
        width = part.w;
        height = part.h;
    }
    job->width = width;
    job->height = height;
    job->format = format;
    if ((job->cache = diskCache)) {
        job->cacheKey = RasterCache::KeyOf(job->svg, naturalWidth, naturalHeight, job->fullWidth, job->fullHeight,
                                           {job->partLeft, job->partTop, width, height}, format);
        job->cached = job->cache->Has(job->cacheKey);
    }
    // A small picture is not worth a parse per band: bands are at least BandPixels each. A picture the
    // cache holds is read in one go.
    const long pixels = static_cast<long>(width) * height;
    int bands = job->cached ? 1
                            : static_cast<int>(std::clamp(std::min({pixels / BandPixels, static_cast<long>(threads),
                                                                    static_cast<long>(height / MinBandRows)}),
                                                          1L, static_cast<long>(MaxBands)));
    job->rowsEach = (height + bands - 1) / bands;
    // Rounding up may leave the last bands without rows: there are only as many as have some.
    bands = std::max(1, (height + job->rowsEach - 1) / std::max(job->rowsEach, 1));
    job->parts.assign(static_cast<size_t>(bands), nullptr);
    job->bands = job->left = bands;
    int start = 0;
    {
        std::lock_guard hold(lock);
        // The biggest pictures go first: the frame that waits for them all is ready the soonest.
        auto at = std::find_if(queue.begin(), queue.end(), [&](const Band& queued) {
            return static_cast<long>(queued.job->width) * queued.job->height < static_cast<long>(width) * height;
        });
        for (int b = 0; b < bands; ++b) at = std::next(queue.insert(at, {job, b}));
        // The waiting caller counts as one of the threads. The workers stay, waiting for the next
        // pictures: making a dozen threads anew at every scene switch cost it up to 2 ms, and cold ones.
        int wanted = std::min(static_cast<int>(queue.size()), std::max(1, threads - 1));
        start = std::max(0, wanted - static_cast<int>(workers.size()));
    }
    // As many workers wake as there are bands. Waking them through a condition variable could hold this
    // thread up for a time slice of the scheduler's: on a busy machine the signal waited for the workers
    // woken before it to get a core and leave their wait.
    wake.release(bands);
    // Where no thread can be made, SdlTask runs the work on this one: then it does what is queued and
    // ends, rather than wait for more.
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < start; ++i)
        workers.push_back(std::make_unique<SdlTask>([this, caller] { Work(std::this_thread::get_id() != caller); }));
    std::erase_if(workers, [](const std::unique_ptr<SdlTask>& w) { return w->Done(); });
    return job;
}

bool SvgRasteriser::PopBand(Band& band) {
    if (queue.empty()) return false;
    band = std::move(queue.front());
    queue.pop_front();
    return true;
}

void SvgRasteriser::Run(const Band& band) {
    Job& job = *band.job;
    if (job.cached) {
        // Read from the cache; a damaged entry is made afresh and written again.
        job.result = job.cache->Load(job.cacheKey, job.width, job.height, job.format);
        if (!job.result) {
            job.parts.clear();
            job.Assemble();
            if (job.result) job.cache->Store(job.cacheKey, job.result);
        }
        {
            std::lock_guard hold(lock);
            --job.left;
            job.done.store(true, std::memory_order_release);
            ++completed;
        }
        finished.notify_all();
        return;
    }
    int top = band.index * job.rowsEach, rows = std::min(job.rowsEach, job.height - top);
    SDL_Surface* part = RasteriseWhole(Stretched(job.svg, job.naturalWidth, job.naturalHeight, job.fullWidth,
                                                 job.fullHeight, job.partTop + top, rows, job.partLeft, job.width),
                                       job.width, rows, job.format);
    // A band is copied into the whole picture by the thread that made it, so the last one done leaves
    // little to join.
    const bool placed = job.parts.size() > 1 && job.Place(part, top, rows);
    if (placed) {
        SDL_FreeSurface(part);
        part = nullptr;
    }
    bool last = false;
    {
        std::lock_guard hold(lock);
        job.parts[static_cast<size_t>(band.index)] = part;
        job.placed += placed;
        last = --job.left == 0;
    }
    if (!last) return;
    // The thread that made the last band joins them; the others have let go of the parts by now.
    job.Assemble();
    if (job.cache && job.result) job.cache->Store(job.cacheKey, job.result);
    {
        std::lock_guard hold(lock);
        job.done.store(true, std::memory_order_release);
        ++completed;
    }
    finished.notify_all();
}

uint64_t SvgRasteriser::Completed() {
    std::lock_guard hold(lock);
    return completed;
}

bool SvgRasteriser::AwaitCompleted(uint64_t seen, double seconds) {
    std::unique_lock hold(lock);
    return finished.wait_for(hold, std::chrono::duration<double>(seconds), [&] { return completed != seen; });
}

void SvgRasteriser::Work(bool stay) {
    if (stay) GiveWayToTheLoop();
    for (;;) {
        // A wake may find the queue empty: the thread that queued the band has taken it itself meanwhile.
        if (stay) wake.acquire();
        Band band;
        {
            std::lock_guard hold(lock);
            if (stopping) return;
            if (!PopBand(band)) {
                if (stay) continue;
                return;
            }
        }
        Run(band);
    }
}

bool SvgRasteriser::HelpOnce() {
    Band band;
    {
        std::lock_guard hold(lock);
        if (!PopBand(band)) return false;
    }
    Run(band);
    return true;
}

bool SvgRasteriser::Done(const Handle& job) {
    return job && job->done.load(std::memory_order_acquire);
}

SDL_Surface* SvgRasteriser::Take(const Handle& job) {
    if (!job) return nullptr;
    while (!Done(job)) {
        if (HelpOnce()) continue;
        std::unique_lock hold(lock);
        finished.wait(hold, [&] { return job->done.load(std::memory_order_acquire) || !queue.empty(); });
    }
    SDL_Surface* picture = job->result;
    job->result = nullptr;
    return picture;
}

SDL_Surface* SvgRasteriser::Rasterise(const std::string& svg, float naturalWidth, float naturalHeight, int width,
                                      int height, Uint32 format, SDL_Rect part) {
    SvgRasteriser rasteriser;
    return rasteriser.Take(rasteriser.Start(svg, naturalWidth, naturalHeight, width, height, format, part));
}

}  // namespace lh
