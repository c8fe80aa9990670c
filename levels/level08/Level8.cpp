#include "Level8.h"

#include <string>

#include "Animator.h"
#include "Collider.h"
#include "Level8MoveItem.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "framework/Stepping.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr float WalkStep = 0.1f;
constexpr double WalkWait = 0.01;
const Vec3 Centre{0, 0, 0};
const Vec3 Offstage{-18, 0, 0};
constexpr double Pause = 0.5;
constexpr double PollEvery = 0.5;
constexpr float OpenAlpha = 120.0f / 255.0f;

void SetWalking(SceneObject& animal, bool on) {
    if (auto* animator = animal.Get<Animator>()) animator->enabled = on;
}

// Only the renderer is switched, so hidden pieces remain active objects and keep their other
// components running.
void ShowPieces(const List<ObjectRef>& pieces, bool on) {
    for (const ObjectRef& piece : pieces)
        if (piece)
            if (auto* sprite = piece->Get<SpriteRenderer>()) sprite->visible = on;
}

bool Loose(const SceneObject& piece) {
    auto* box = piece.Get<BoxCollider>();
    return box && box->enabled;
}

// The pieces are authored at their places with their pictures off; until they fly out a press must not
// find them there, or a tap on the walking animal would place them.
void SetPressable(const List<ObjectRef>& pieces, bool on) {
    for (const ObjectRef& piece : pieces)
        if (piece)
            if (auto* box = piece->Get<BoxCollider>()) box->enabled = on;
}
}  // namespace

Level8::Level8() : HintController({.level = Definition, .waitHint = WaitHint}) {}

// Runs when the animal first becomes active: the first one at scene start, the others when handed over.
void Level8::OnStart() {
    WinBobbles::Victory = 1;
    SetPressable(AllItem, false);
    StartRoutine(Move());
}

Routine Level8::Move() {
    SceneObject& animal = Object();
    auto* sprite = animal.Get<SpriteRenderer>();
    SetWalking(animal, true);
    co_await MoveTo(&animal, Centre, WalkStep, WalkWait);
    co_await Wait(Pause);
    SetWalking(animal, false);
    ShowPieces(AllItem, true);
    if (sprite) sprite->sprite = BaseSprite;
    co_await Wait(Pause);
    if (sprite) sprite->color = {1, 1, 1, OpenAlpha};
    SetPressable(AllItem, true);
    for (int i = 0; i < AllItem.Count(); ++i)
        if (auto* piece = AllItem[i]->Get<Level8MoveItem>()) StartRoutine(piece->Move(i));
    StartIdleTimer();
    while (end != 1) co_await Wait(PollEvery);
    ShowPieces(AllItem, false);
    if (sprite) sprite->color = {1, 1, 1, 1};
    SetWalking(animal, true);
    co_await MoveTo(&animal, Offstage, WalkStep, WalkWait);
    if (SceneObject* next = NextAnimal.Get())
        next->SetActive(true);
    else
        StartRoutine(WinBobbles::Win(*this));
    StopIdleTimer();
}

int* Level8::WaitHintOf(SceneObject& piece) {
    SceneObject* animal = piece.Parent();
    Level8* level = animal ? animal->Get<Level8>() : nullptr;
    return level ? &level->WaitHint : nullptr;
}

// Leads the first loose piece to its place. Once every piece is placed the finger repeats the last path;
// an animal that never showed one has the finger parked at once.
Routine Level8::Hint() {
    if (WinBobbles::Victory <= 0) co_return;
    std::string name;
    for (const ObjectRef& piece : AllItem) {
        if (piece && Loose(*piece)) {
            StartPosition = piece->Position();
            name = piece->Name();
            break;
        }
    }
    for (const ObjectRef& place : AllPlace) {
        if (place && !name.empty() && place->Name() == name) {
            EndPosition = place->Position();
            break;
        }
    }
    PutFinger(StartPosition);
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
