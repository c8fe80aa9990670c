#include "Level10Global.h"

#include <cmath>
#include <utility>

#include "SceneObject.h"
#include "World.h"
#include "framework/InTurn.h"
#include "framework/ShufflePass.h"
#include "framework/Spawning.h"
#include "framework/WinBobbles.h"

namespace lh {

namespace {
constexpr double StagePoll = 0.5;
constexpr double PauseAfterStage = 1.0;
constexpr double HopGap = 0.1;
constexpr double ShowAfterHops = 0.5;
}  // namespace

List<ObjectRef> Level10Global::AllBusyPlace;
int Level10Global::next = Level10Global::Copies;
int Level10Global::WaitHint = 0;

// The timer is stopped by the stage loop, not by the victory counter, which stays 1 for the whole visit.
Level10Global::Level10Global()
    : RoundController({.level = Definition, .waitHint = WaitHint}, {.poll = StagePoll, .pause = PauseAfterStage}) {}

bool Level10Global::SameSize(float a, float b) {
    return std::fabs(a - b) < SizeTolerance;
}

// The first stage is cloned before the idle timer starts.
void Level10Global::OnStart() {
    AllBusyPlace.Clear();
    next = Copies;
    ShufflePass(AllItem, AllItem.Count() - 1, GetWorld().Rng());
    // The counter never reaches 0 here: the stage loop starts the show itself.
    WinBobbles::Victory = 1;
    AllPlace = List<ObjectRef>();
    StartRoutine(PlayRounds());
    StartIdleTimer();
}

// Scales and tags are shuffled with one draw per position, so they stay paired.
void Level10Global::BuildRound(int stage) {
    Random& random = GetWorld().Rng();
    for (int p = 0; p < AllScale.Count(); ++p) {
        int j = random.Range(0, AllScale.Count() - 1);
        std::swap(AllScale[p], AllScale[j]);
        std::swap(AllSize[p], AllSize[j]);
    }
    const SceneObject& item = *AllItem[stage];
    for (int i = 0; i < Copies; ++i) {
        // The drop's picture is found by name, so the copy bears exactly the template's.
        SceneObject& copy = CloneNamed(item, AllSpawn[i]->Position());
        AllPlace.Add(&copy);
        copy.SetLocalScale({AllScale[i], AllScale[i], 1});
        copy.SetTag(AllSize[i]);
    }
}

void Level10Global::RoundSolved() {
    next = Copies;
}

// The placed copies stay in the scene, inactive.
void Level10Global::RoundOver() {
    AllPlace.Clear();
}

void Level10Global::RoundsDone() {
    StopIdleTimer();
    StartRoutine(HopAndShow());
}

Routine Level10Global::HopAndShow() {
    co_await HopInTurn(*this, AllBusyPlace, HopGap);
    co_await Wait(ShowAfterHops);
    StartRoutine(WinBobbles::Win(*this));
}

// Shows the first copy of the stage still to be placed, in spawn order, going to the first place of its
// size. With no copy left the finger runs its last path again.
Routine Level10Global::Hint() {
    float wanted = 0;
    for (const ObjectRef& copy : AllPlace) {
        if (SceneObject* c = copy.Get(); c && c->ActiveInScene()) {
            StartPosition = c->Position();
            wanted = c->LocalScale().x;
            break;
        }
    }
    for (const ObjectRef& place : AllTarget) {
        if (place && SameSize(place->WorldScale().x, wanted)) {
            EndPosition = place->Position();
            break;
        }
    }
    PutFinger(StartPosition);
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
