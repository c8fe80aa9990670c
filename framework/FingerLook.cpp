#include "FingerLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SceneObject.h"
#include "World.h"

namespace lh {

namespace {
// The finger rests outside the play area (above it in most levels, below it in the tap levels): a tip
// beyond this height is parked.
constexpr float PlayAreaHalfHeight = 5.5f;
// A run that comes on or goes off by more than this in one frame jumped there (placed or parked): the
// finger's own steps are a tenth of a unit.
constexpr float JumpDistance = 0.5f;
constexpr double FadeIn = 0.15;
// The press: the hand squashes and springs back over this time, the ring spreads and fades.
constexpr double PressTime = 0.3;
constexpr float PressSquash = 0.14f;
constexpr double RingTime = 0.5;
constexpr float RingStartSize = 0.35f, RingEndSize = 1.1f;
constexpr float RingAlpha = 0.9f;
// After a run is parked the hand stays where it ended, on the place the move goes to: a last press, a
// moment's rest there, then it lifts off and fades.
constexpr double ReleaseTime = 0.7;
constexpr double ReleasePress = 0.12;
constexpr double ReleaseRest = 0.35;
constexpr float ReleaseLift = 0.35f;
// The shadow: the hand's own picture in dark, a little down and to the right.
constexpr float ShadowAlpha = 0.28f;
const Vec2 ShadowOffset{0.1f, -0.12f};

bool InPlayArea(Vec3 tip) { return std::fabs(tip.y) <= PlayAreaHalfHeight; }
float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
// 0 -> 1 -> 0 over [0, 1]: the depth of a press.
float Bump(double u) { return u <= 0 || u >= 1 ? 0.0f : static_cast<float>(std::sin(u * std::numbers::pi)); }
}  // namespace

Vec3 FingerLook::Tip() const {
    const SceneObject* parent = Object().Parent();
    return parent ? parent->Position() : Object().Position();
}

void FingerLook::OnFrame() {
    // What the frame step sees is what the last frame drew: its routines have moved the finger since.
    double drawnAt = GetWorld().Time() - GetWorld().DeltaTime();
    Vec3 tip = Tip();
    bool now = InPlayArea(tip);
    if (now && !shown) {
        appearedAt = drawnAt;
        pressedAt = tip;
        pressRing = Distance(tip, lastTip) > JumpDistance;
    } else if (!now && shown) {
        releasedAt = drawnAt;
        releasedWhere = lastTip;
    }
    shown = now;
    lastTip = tip;
}

void FingerLook::AppendDrawItems(const World& world, std::vector<DrawItem>& out) const {
    if (!Picture) return;
    double time = world.Time();
    Vec3 tip = Tip();
    bool running = InPlayArea(tip);
    // The frame step has not seen yet a run that came on or went off in this frame's routines.
    double appeared = running && !shown ? time : appearedAt;
    Vec3 pressPoint = running && !shown ? tip : pressedAt;
    bool ring = running && !shown ? Distance(tip, lastTip) > JumpDistance : pressRing;
    double released = !running && shown ? time : releasedAt;
    Vec3 releasePoint = !running && shown ? lastTip : releasedWhere;

    if (ring && appeared >= 0 && time - appeared < RingTime) AppendRing(world, out, pressPoint, time - appeared);
    if (released >= 0 && time - released < RingTime) AppendRing(world, out, releasePoint, time - released);
    if (running) {
        double age = time - appeared;
        float alpha = static_cast<float>(std::clamp(age / FadeIn, 0.0, 1.0));
        AppendHand(world, out, tip, ring ? PressSquash * Bump(age / PressTime) : 0.0f, 0.0f, alpha);
    } else if (released >= 0 && time - released < ReleaseTime) {
        double age = time - released;
        float lift = age <= ReleaseRest ? 0.0f : static_cast<float>((age - ReleaseRest) / (ReleaseTime - ReleaseRest));
        float squash = PressSquash * Bump(age / ReleasePress);
        AppendHand(world, out, releasePoint, squash, ReleaseLift * lift, 1.0f - lift);
    }
}

void FingerLook::AppendHand(const World& world, std::vector<DrawItem>& out, Vec3 tip, float squash, float lift,
                            float alpha) const {
    if (alpha <= 0) return;
    const SpriteInfo& info = world.Sprites().Info(Picture);
    Vec3 scale = Object().WorldScale();
    Vec3 offset = Object().Position() - Tip();
    // A press flattens the hand onto its fingertip: wider, lower, the tip where it was.
    Vec2 size{info.Width() * scale.x * (1 + squash * 0.6f), info.Height() * scale.y * (1 - squash)};
    Vec2 centre{tip.x + offset.x * (1 + squash * 0.6f), tip.y + offset.y * (1 - squash) + lift};
    out.push_back({Picture, {centre.x + ShadowOffset.x + lift * 0.3f, centre.y + ShadowOffset.y - lift}, size, 0,
                   {0, 0, 0, ShadowAlpha * alpha}, false});
    out.push_back({Picture, centre, size, 0, {1, 1, 1, alpha}, false});
}

void FingerLook::AppendRing(const World& world, std::vector<DrawItem>& out, Vec3 at, double age) const {
    if (!Ring) return;
    const SpriteInfo& info = world.Sprites().Info(Ring);
    float u = static_cast<float>(std::clamp(age / RingTime, 0.0, 1.0));
    float side = RingStartSize + (RingEndSize - RingStartSize) * std::sqrt(u);
    float aspect = info.Height() / std::max(info.Width(), 1e-6f);
    out.push_back({Ring, {at.x, at.y}, {side, side * aspect}, 0, {1, 1, 1, RingAlpha * (1 - u)}, false});
}

}  // namespace lh
