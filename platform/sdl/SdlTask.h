#pragma once
// A piece of work run on another core, on a thread of SDL's own: such a thread frees SDL's per-thread
// state (its error text) when it ends, where a plain std::thread would leave it behind.

#include <SDL_thread.h>

#include <atomic>
#include <functional>

namespace lh {

class SdlTask {
public:
    // Starts `work` at once; when no thread can be made it runs here and now instead.
    explicit SdlTask(std::function<void()> work);
    // Waits for the work to end.
    ~SdlTask();
    SdlTask(const SdlTask&) = delete;
    SdlTask& operator=(const SdlTask&) = delete;
    // Waits for the work to end; afterwards whatever it wrote may be read.
    void Wait();
    // True once the work has ended (then Wait returns at once).
    bool Done() const { return done.load(std::memory_order_acquire); }

private:
    static int Run(void* task);
    std::function<void()> work;
    SDL_Thread* thread = nullptr;
    std::atomic<bool> done{false};
};

}  // namespace lh
