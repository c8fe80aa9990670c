#include "WonSticker.h"

#include <algorithm>
#include <cmath>

#include "LoadingSceneBtn.h"
#include "SceneObject.h"
#include "World.h"
#include "framework/WonLevels.h"

namespace lh {

namespace {
// A new sticker waits until the screen has settled, grows past its size and settles back.
constexpr double PopDelay = 0.4;
constexpr double PopTime = 0.45;
constexpr float PopOvershoot = 1.3f;
// Stuck on a little askew, as a child's sticker would be.
constexpr float Tilt = -12.0f;
}  // namespace

void WonSticker::OnStart() {
    auto* button = Object().Get<LoadingSceneBtn>();
    if (!button) return;
    std::string scene = GetWorld().Catalogue().SceneAt(button->NameScene);
    won = WonLevels::Has(scene);
    popping = won && WonLevels::TakeNew(scene);
    shownAt = GetWorld().Time();
}

void WonSticker::AppendDrawItems(const World& world, std::vector<DrawItem>& out) const {
    if (!won || !Sticker) return;
    float grow = 1;
    if (popping) {
        double u = (world.Time() - shownAt - PopDelay) / PopTime;
        if (u <= 0) return;
        // Up to the overshoot in the first half, back to its size in the second.
        u = std::min(u, 1.0);
        grow = u < 0.5 ? static_cast<float>(u * 2) * PopOvershoot
                       : PopOvershoot + (1 - PopOvershoot) * static_cast<float>((u - 0.5) * 2);
    }
    Vec3 p = Object().Position(), s = Object().WorldScale();
    out.push_back({Sticker,
                   {p.x + offset.x * s.x, p.y + offset.y * s.y},
                   {size.x * std::abs(s.x) * grow, size.y * std::abs(s.y) * grow},
                   Tilt,
                   {1, 1, 1, 1},
                   true});
}

}  // namespace lh
