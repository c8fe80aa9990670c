#include "Level12Mouse.h"

#include "Animator.h"
#include "Level12.h"
#include "Level12Item.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/InTurn.h"
#include "framework/SoundClickItem.h"
#include "framework/Spawning.h"
#include "framework/Stepping.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr int FlightOrder = 12;  // a flying figure is drawn above everything else of the level
constexpr float FlightStep = 0.1f;
constexpr double FlightWait = 0.01;
constexpr float Plane = 0;  // figures fly, and landed figures are sized, in the plane z = 0
constexpr float ScaleStep = 0.5f;
constexpr double ScaleWait = 0.001;
constexpr float PopGrowth = 1.5f;
constexpr double PopWait = 0.003;
constexpr double PauseBeforePops = 0.5;
constexpr double GapBetweenPops = 0.02;
const char* const Sparkles = "ParticleSrarsLevel11";
const Quat SparklesTurn = Quat::Euler(-90, 0, 0);

// A scale with its z factor 0, as every step in the plane leaves it.
Vec3 Flat(Vec3 scale) {
    return {scale.x, scale.y, Plane};
}
}  // namespace

Level12Mouse::Level12Mouse() : TapItem(Level12::WaitHint) {}

// Taps in the opening and after the last landing find no called target and do nothing.
bool Level12Mouse::Tapped() {
    SceneObject* target = Level12::CalledTarget();
    if (!target || Object().Name() != target->Name()) return false;
    SetTappable(false);
    if (auto* sprite = Object().Get<SpriteRenderer>()) sprite->sortingOrder = FlightOrder;
    Particle();
    StartRoutine(MoveItem(&Object(), target));
    StartRoutine(ScaleItem(&Object(), target));
    return true;
}

void Level12Mouse::Particle() {
    if (auto* click = Object().Get<SoundClickItem>()) click->Play();
    SpawnEffect(GetWorld(), Sparkles, Object().Position(), SparklesTurn);
}

// The first step puts the target back to its own size, so the figure resizes toward that size and never
// toward a moment of the call animation.
Routine Level12Mouse::MoveItem(ObjectRef item, ObjectRef target) {
    if (auto* animator = target->Get<Animator>()) animator->enabled = false;
    Vec2 size = target->Get<Level12Item>()->_scale;
    target->SetLocalScale({size.x, size.y, Plane});
    co_await MoveInPlane(item, target, FlightStep, FlightWait, Plane);
    if (!item || !target) co_return;
    StartRoutine(Particle2(Level12::count));
    Level12::nextFigure();
}

Routine Level12Mouse::ScaleItem(ObjectRef item, ObjectRef target) {
    if (!target) co_return;
    co_await ScaleInPlane(item, target->LocalScale(), ScaleStep, ScaleWait, Plane);
}

Routine Level12Mouse::Particle2(int count) {
    SpawnEffect(GetWorld(), Sparkles, Object().Position(), SparklesTurn);
    if (count < Level12::AllTargetStatic.Count())
        if (SceneObject* filled = Level12::AllTargetStatic[count].Get())
            if (auto* sprite = filled->Get<SpriteRenderer>()) sprite->visible = false;
    if (WinBobbles::Victory != 1) {
        WinBobbles::Victory -= 1;
        co_return;
    }
    co_await Wait(PauseBeforePops);
    co_await EachInTurn(Level12::AllItemStatic, GapBetweenPops,
                        [this](SceneObject& figure) { StartRoutine(Win(&figure)); });
    WinBobbles::Victory -= 1;
}

// The pop compares x and y only (both goals have z 0, as every step leaves it): a figure that never
// landed still has its old z, and 1.5 times that would never be reached.
Routine Level12Mouse::Win(ObjectRef item) {
    if (!item) co_return;
    Vec3 normal = item->LocalScale();
    co_await ScaleInPlane(item, Flat(normal * PopGrowth), ScaleStep, PopWait, Plane);
    co_await ScaleInPlane(item, Flat(normal), ScaleStep, PopWait, Plane);
}

}  // namespace lh
