/*
 * Turns the time since the last effect into a gain: held flat, then released evenly in decibels.
 */
#include "MusicDuck.h"

#include <cmath>

namespace lh {

double MusicDuck::Gain(double seconds) const {
    if (!Active(seconds)) return 1.0;
    double since = seconds - last;
    if (since <= HoldSeconds) return std::pow(10.0, DepthDb / 20.0);
    double back = (since - HoldSeconds) / ReleaseSeconds;
    return std::pow(10.0, DepthDb * (1.0 - back) / 20.0);
}

}  // namespace lh
