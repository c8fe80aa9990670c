#pragma once
// Carries a parent's settings through a run: what the file kept is there at the start, and each change
// the game makes goes back into the file: the music's mute flag and the levels the child has won.

#include "Ref.h"
#include "SettingsFile.h"

namespace lh {

class World;

class SettingsKeeper {
public:
    // Reads `file`. With `writes` off (a run that a program plays), changes are never written. A first
    // start (no file, or an empty one) writes the defaults, so the parent finds the file.
    SettingsKeeper(SettingsFile file, bool writes);
    SettingsKeeper(const SettingsKeeper&) = delete;
    SettingsKeeper& operator=(const SettingsKeeper&) = delete;

    // The music starts muted.
    bool Muted() const { return settings.Flag(Settings::Mute, false); }
    // The levels won in earlier runs.
    std::vector<std::string> Won() const { return settings.Names(Settings::Won); }
    // The levels won so far (those of earlier runs among them) go into the file.
    void KeepWon(const std::vector<std::string>& all);
    // From now on the end of each of `world`'s frames saves a change of the music's mute flag. The
    // keeper must outlive the world.
    void Watch(World& world);

private:
    void FrameEnded(World& world);

    SettingsFile file;
    Settings settings;
    bool writes;
    ObjectRef music;
};

}  // namespace lh
