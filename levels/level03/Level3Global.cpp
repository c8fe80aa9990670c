#include "Level3Global.h"

#include "Level3Spawn.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/Stepping.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level3Global::AllItemStatic;
List<ObjectRef> Level3Global::AllCollected;
int Level3Global::WaitHint = 0;
int Level3Global::ThreeFiguresComplete = 0;
int Level3Global::NextFigure = 0;

namespace {
constexpr double FirstAnimal = 1.0;
constexpr double StagePoll = 1.0;
constexpr float WalkStep = 0.1f;
constexpr double WalkWait = 0.01;
constexpr float FingerDepth = -1.0f;

void ShowSprite(const ObjectRef& o, bool on) {
    if (SceneObject* object = o.Get())
        if (auto* sprite = object->Get<SpriteRenderer>()) sprite->visible = on;
}
}  // namespace

// The tour raises the idle flag as each animal comes and as it leaves.
Level3Global::Level3Global()
    : RoundController({.level = Definition, .waitHint = WaitHint, .endsWhenWon = true},
                      {.firstWait = FirstAnimal, .poll = StagePoll, .stepWait = WalkWait, .raiseBeforeRound = true}) {}

void Level3Global::OnCreate() {
    ThreeFiguresComplete = -1;
    Center = {0, 0, 3};
    EndTarget = {15, 0, 3};
    // The whole tour is the level's one move.
    WinBobbles::Victory = 1;
    ShufflePass(AllAnimals, AllAnimals.Count() - 1, GetWorld().Rng());
    AllItemStatic = AllItem;
    AllCollected = List<ObjectRef>();
    StartRoutine(PlayRounds());
}

void Level3Global::OnStart() {
    EndPosition = {};
    StartIdleTimer();
}

void Level3Global::OnFrame() {
    if (WinBobbles::Victory == 0 && Stop == 0) Stop = 1;
    if (NextFigure == 1) {
        NextFigure = 0;
        FigureChange();
    }
}

// The five new shapes slide in while the animal walks in.
void Level3Global::BuildRound(int index) {
    animal = AllAnimals[index];
    RandomItem();
}

void Level3Global::RandomItem() {
    ShufflePass(AllItemStatic, AllItemStatic.Count() - 1, GetWorld().Rng());
    Object().Get<Level3Spawn>()->StartGame();
}

bool Level3Global::Entering() {
    return animal && MoveStep(*animal, Center, WalkStep);
}

// Until now the animal kept its own name, so no drop on it could count while it walked in.
void Level3Global::RoundReady() {
    AnimalCenter = animal;
    FigureChange();
    ShowSprite(Figure, true);
    ShowSprite(Task, true);
}

// The two shapes that were never wanted go.
void Level3Global::RoundSolved() {
    ShowSprite(Figure, false);
    ShowSprite(Task, false);
    for (const ObjectRef& shape : Object().Get<Level3Spawn>()->SpawnPosition)
        if (SceneObject* s = shape.Get()) s->SetActive(false);
}

bool Level3Global::Leaving() {
    return animal && MoveStep(*animal, EndTarget, WalkStep);
}

void Level3Global::RoundCleared() {
    for (const ObjectRef& slot : ThreeFigures) ShowSprite(slot, false);
    ThreeFiguresComplete = -1;
    StageMove = 0;
}

void Level3Global::RoundsDone() {
    WinBobbles::Victory = 0;
}

// An entry whose shape is gone is dropped before drawing again, so the draw always ends: with fewer
// than three entries left the animal's stage is over.
void Level3Global::FigureChange() {
    List<ObjectRef>& shapes = Object().Get<Level3Spawn>()->SpawnPosition;
    SpriteRenderer* figure = Figure ? Figure->Get<SpriteRenderer>() : nullptr;
    for (;;) {
        if (ThreeFiguresComplete >= 0 && figure)
            if (auto* slot = ThreeFigures[ThreeFiguresComplete]->Get<SpriteRenderer>()) {
                slot->visible = true;
                slot->sprite = figure->sprite;
            }
        if (shapes.Count() < Slots) {
            StageMove = 1;
            return;
        }
        int index = GetWorld().Rng().Range(0, shapes.Count());
        SceneObject* shape = shapes[index].Get();
        if (!shape) {
            shapes.RemoveAt(index);
            continue;
        }
        if (figure)
            if (auto* picture = shape->Get<SpriteRenderer>()) figure->sprite = picture->sprite;
        if (SceneObject* middle = AnimalCenter.Get()) middle->SetName(shape->Name());
        StartPosition = shape->Position();
        target = shape;
        shapes.RemoveAt(index);
        return;
    }
}

// From the wanted shape to the middle of the screen. The shape may have been chosen while still sliding
// in, so the finger starts from where it lies now, not from where it was chosen.
Routine Level3Global::Hint() {
    if (WinBobbles::Victory <= 0) co_return;
    if (SceneObject* shape = target.Get(); shape && shape->ActiveInScene()) StartPosition = shape->Position();
    StartPosition.z = FingerDepth;
    EndPosition.z = FingerDepth;
    PutFinger(StartPosition);
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
