/*
 * Runs one step a pass until RunFrame returns false.
 */
#include "HeadlessLoop.h"

namespace lh {

void RunHeadless(FrameLoop& loop) {
    while (loop.RunFrame(1)) {
    }
}

}  // namespace lh
