#pragma once
// Game events for the trace that no single component reports: the victory counter's changes.

namespace lh {

class World;

// Reports "victory N" each time the victory counter changes, checked at the end of every frame.
void WatchGameEvents(World& world);

}  // namespace lh
