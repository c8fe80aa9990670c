#pragma once
// The dip of the music under a sound effect: when an effect starts the music drops by about 6 dB, holds
// while the effect sounds and comes back smoothly, so a correct move's click stands out from a tune in
// the same band. It is a gain over whatever plays as music; the mixer multiplies the music's volume by it.

#include <cstdint>

namespace lh {

class MusicDuck {
public:
    static constexpr double DepthDb = -6.0;
    // The click is 0.1 s long: the music stays down a little longer, then climbs back.
    static constexpr double HoldSeconds = 0.15;
    static constexpr double ReleaseSeconds = 0.3;

    // An effect starts at `seconds` (any steady clock): the music dips from then on.
    void Start(double seconds) {
        last = seconds;
        started = true;
    }
    // The music's gain at `seconds`: 1 with no effect lately, down to DepthDb while one sounds. Back up
    // linearly in dB, so the release has no step a listener hears.
    double Gain(double seconds) const;
    // True while the gain is below 1: the mixer has something to bring back.
    bool Active(double seconds) const { return started && seconds < last + HoldSeconds + ReleaseSeconds; }

private:
    double last = 0;
    bool started = false;
};

}  // namespace lh
