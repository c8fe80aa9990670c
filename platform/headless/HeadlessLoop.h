#pragma once
// The headless front end's loop: no window and no clock, fixed 1/60 s steps one after another as fast
// as the machine goes, until the game time is up. Tests, demos and traces run here.

#include "FrameLoop.h"

namespace lh {

// A headless run that is given no length stops after this much game time, enough to play every level.
inline constexpr double HeadlessDefaultSeconds = 1800.0;

// Steps the loop's world until its game time is up; the loop needs an end (HeadlessDefaultSeconds when
// none was asked for).
void RunHeadless(FrameLoop& loop);

}  // namespace lh
