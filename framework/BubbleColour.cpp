#include "BubbleColour.h"

#include <cmath>

#include "SceneObject.h"
#include "SpriteRenderer.h"

namespace lh {

namespace {
// Bubbles this far apart across the screen take neighbouring pictures, so two side by side rarely match.
constexpr float BandWidth = 0.7f;
}  // namespace

void BubbleColour::OnCreate() {
    auto* renderer = Object().Get<SpriteRenderer>();
    if (!renderer || Pictures.empty()) return;
    auto n = static_cast<long>(Pictures.size());
    long band = static_cast<long>(std::floor(Object().Position().x / BandWidth));
    renderer->sprite = Pictures[static_cast<size_t>(((band % n) + n) % n)];
}

}  // namespace lh
