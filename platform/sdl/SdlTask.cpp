/*
 * Runs a callable on an SDL thread that is joined at the latest on destruction.
 */
#include "SdlTask.h"

namespace lh {

SdlTask::SdlTask(std::function<void()> work) : work(std::move(work)) {
    thread = SDL_CreateThread(Run, "lh-task", this);
    if (!thread) Run(this);
}

SdlTask::~SdlTask() {
    Wait();
}

void SdlTask::Wait() {
    if (!thread) return;
    SDL_WaitThread(thread, nullptr);
    // Waiting freed the handle, and the destructor calls Wait again.
    thread = nullptr;
}

int SdlTask::Run(void* task) {
    auto* self = static_cast<SdlTask*>(task);
    self->work();
    // Release publishes the work's writes to a thread that sees Done return true.
    self->done.store(true, std::memory_order_release);
    return 0;
}

}  // namespace lh
