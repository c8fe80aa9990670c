/*
 * Keeps two sets: won only grows, while fresh holds new wins until TakeNew removes them.
 */
#include "WonLevels.h"

namespace lh {

std::set<std::string> WonLevels::won;
std::set<std::string> WonLevels::fresh;
WonLevels::Listener WonLevels::listener;

void WonLevels::Mark(const std::string& scene) {
    // A repeat win ends here, without touching fresh or the listener.
    if (!won.insert(scene).second) return;
    fresh.insert(scene);
    if (listener) listener(won);
}

bool WonLevels::Has(const std::string& scene) { return won.count(scene) > 0; }

const std::set<std::string>& WonLevels::All() { return won; }

bool WonLevels::TakeNew(const std::string& scene) { return fresh.erase(scene) > 0; }

// A later Mark of these levels returns early, so the listener stays silent.
void WonLevels::Restore(const std::set<std::string>& scenes) { won.insert(scenes.begin(), scenes.end()); }

void WonLevels::SetListener(Listener l) { listener = std::move(l); }

}  // namespace lh
