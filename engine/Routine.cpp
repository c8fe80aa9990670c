#include "Routine.h"

#include <array>
#include <new>
#include <vector>

namespace lh {

namespace {

// Frames are kept in size classes of 64 bytes; larger frames are rare and go straight to the heap.
constexpr std::size_t ClassSize = 64;
constexpr std::size_t Classes = 32;

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame is a fresh allocation, so a frame used after its routine ended is
// caught instead of reused.
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif

std::array<std::vector<void*>, Classes>& FreeFrames() {
    // Lives for the process: frames are only ever handed back to it.
    static auto* lists = new std::array<std::vector<void*>, Classes>();
    return *lists;
}

std::size_t ClassOf(std::size_t size) { return (size + ClassSize - 1) / ClassSize; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!Pooled || c >= Classes) return ::operator new(size);
    auto& list = FreeFrames()[c];
    if (list.empty()) return ::operator new(c * ClassSize);
    void* frame = list.back();
    list.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
    std::size_t c = ClassOf(size);
    if (!Pooled || c >= Classes) {
        ::operator delete(frame);
        return;
    }
    FreeFrames()[c].push_back(frame);
}

}  // namespace lh
