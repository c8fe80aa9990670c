#include "Level12Mouse.h"

#include "Animator.h"
#include "Level12.h"
#include "Level12Item.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/SoundClickItem.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr int FlightOrder = 12;  // a flying figure is drawn above everything else of the level
constexpr float FlightStep = 0.1f;
constexpr double FlightWait = 0.01;
constexpr float ScaleStep = 0.5f;
constexpr double ScaleWait = 0.001;
constexpr float PopGrowth = 1.5f;
constexpr double PopWait = 0.003;
constexpr double PauseBeforePops = 0.5;
constexpr double GapBetweenPops = 0.02;
const char* const Sparkles = "ParticleSrarsLevel11";
const Quat SparklesTurn = Quat::Euler(-90, 0, 0);

Vec2 Flat(Vec3 v) {
    return {v.x, v.y};
}

// One step of an (x, y) scale toward `to`; z becomes 0, as the figures live in the plane.
Vec3 ScaleStepToward(Vec3 from, Vec2 to) {
    Vec3 s = StepToward({from.x, from.y, 0}, {to.x, to.y, 0}, ScaleStep);
    return {s.x, s.y, 0};
}

// The pop compares x and y only: z is 0 after the first step, while 1.5 times an old z would never be.
bool SameFlatScale(Vec3 a, Vec2 b) {
    return PositionsEqual({a.x, a.y, 0}, {b.x, b.y, 0});
}

void SparklesAt(World& world, Vec3 at) {
    if (SceneObject* effect = world.Template(Sparkles)) world.Clone(*effect, at, SparklesTurn);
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
    SparklesAt(GetWorld(), Object().Position());
}

// The first step puts the target back to its own size, so the figure resizes toward that size and never
// toward a moment of the call animation.
Routine Level12Mouse::MoveItem(ObjectRef item, ObjectRef target) {
    if (auto* animator = target->Get<Animator>()) animator->enabled = false;
    Vec2 size = target->Get<Level12Item>()->_scale;
    target->SetLocalScale({size.x, size.y, 0});
    for (;;) {
        if (!item || !target) co_return;
        Vec3 to = target->Position();
        if (PositionsEqual(item->Position(), to)) break;
        Vec3 from = item->Position();
        item->SetPosition(StepToward({from.x, from.y, 0}, {to.x, to.y, 0}, FlightStep));
        co_await Wait(FlightWait);
    }
    StartRoutine(Particle2(Level12::count));
    Level12::nextFigure();
}

Routine Level12Mouse::ScaleItem(ObjectRef item, ObjectRef target) {
    while (item && target && !PositionsEqual(item->LocalScale(), target->LocalScale())) {
        item->SetLocalScale(ScaleStepToward(item->LocalScale(), Flat(target->LocalScale())));
        co_await Wait(ScaleWait);
    }
}

Routine Level12Mouse::Particle2(int count) {
    SparklesAt(GetWorld(), Object().Position());
    if (count < Level12::AllTargetStatic.Count())
        if (SceneObject* filled = Level12::AllTargetStatic[count].Get())
            if (auto* sprite = filled->Get<SpriteRenderer>()) sprite->visible = false;
    if (WinBobbles::Victory != 1) {
        WinBobbles::Victory -= 1;
        co_return;
    }
    co_await Wait(PauseBeforePops);
    for (const ObjectRef& figure : Level12::AllItemStatic) {
        StartRoutine(Win(figure));
        co_await Wait(GapBetweenPops);
    }
    WinBobbles::Victory -= 1;
}

Routine Level12Mouse::Win(ObjectRef item) {
    if (!item) co_return;
    Vec3 normal = item->LocalScale();
    Vec2 big = Flat(normal * PopGrowth);
    while (item && !SameFlatScale(item->LocalScale(), big)) {
        item->SetLocalScale(ScaleStepToward(item->LocalScale(), big));
        co_await Wait(PopWait);
    }
    while (item && !SameFlatScale(item->LocalScale(), Flat(normal))) {
        item->SetLocalScale(ScaleStepToward(item->LocalScale(), Flat(normal)));
        co_await Wait(PopWait);
    }
}

}  // namespace lh
