#pragma once
// The levels the child has won in this run, by scene name: level select puts a sticker on their buttons.
// It lives for the process, like the game's other statics. A saved set can be put back with Restore at
// start, and a listener hears each new win, to save it.

#include <functional>
#include <set>
#include <string>

namespace lh {

class WonLevels {
public:
    using Listener = std::function<void(const std::set<std::string>& won)>;

    // A level's victory show has started: the level counts as won for the rest of the run. The listener
    // hears the whole set when the level is new to it.
    static void Mark(const std::string& scene);
    static bool Has(const std::string& scene);
    static const std::set<std::string>& All();
    // True once for a level won since its sticker was last shown: that sticker pops in.
    static bool TakeNew(const std::string& scene);
    // Puts back the levels won in earlier runs; their stickers show without popping in.
    static void Restore(const std::set<std::string>& scenes);
    // Who hears each new win (one listener; an empty one hears nothing).
    static void SetListener(Listener listener);

private:
    static std::set<std::string> won, fresh;
    static Listener listener;
};

}  // namespace lh
