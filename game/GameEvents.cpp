/*
 * Traces the victory counter by comparing it, in a frame observer, with the value last seen.
 */
#include "GameEvents.h"

#include <string>

#include "World.h"
#include "framework/WinBobbles.h"

namespace lh {

void WatchGameEvents(World& world) {
    // The starting value is not reported, and several changes within one frame show up as one.
    world.AddFrameObserver([&world, last = WinBobbles::Victory]() mutable {
        if (WinBobbles::Victory == last) return;
        last = WinBobbles::Victory;
        world.Trace("victory", std::to_string(last));
    });
}

}  // namespace lh
