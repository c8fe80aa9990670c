#pragma once
// The music object's component: keeps the object, and with it the music, alive across scene loads.
// The boot scene that holds it can be loaded again; the copy that comes with it removes itself, so
// one music plays and its mute flag stays as the child left it.

#include "Component.h"

namespace lh {

class Music : public Component {
public:
    // The game was started with its music muted (the command line's --mute): the first music object
    // starts with its audio source muted, and the mute button shows it. Taken once, by that object.
    static bool StartMuted;

    // Creation step: the first copy survives scene loads; a later copy removes its own object.
    void OnCreate() override;

private:
    bool survives = false;  // this copy has taken the part of the one music
};

}  // namespace lh
