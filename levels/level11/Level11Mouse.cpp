/*
 * Takes one chest of level 11 from closed to found. Once its closed time is over, a tap either
 * destroys an empty chest or turns a fish chest into its fish and sends it flying. The chests work
 * together through Level11's static lists and counter: the tap claims a fish place, and the
 * landing lowers the victory counter.
 */
#include "Level11Mouse.h"

#include "Animator.h"
#include "Level11.h"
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
constexpr double ClosedFor = 5.0;
constexpr int FlightOrder = 3;  // above the chests it flies over
constexpr float FlightStep = 0.1f;
constexpr double FlightWait = 0.005;
constexpr double SweepGap = 0.02;
const char* const Sparkles = "ParticleSrarsLevel11";
const char* const Bubbles = "BubblesLevel1";
const char* const FishName = "FishChest";
const char* const FoundName = "guessed";
}  // namespace

Level11Mouse::Level11Mouse() : TapItem(Level11::WaitHint) {}

void Level11Mouse::OnStart() {
    StartRoutine(OpenLater());
}

Routine Level11Mouse::OpenLater() {
    co_await Wait(ClosedFor);
    SetTappable(true);
}

bool Level11Mouse::Tapped() {
    SceneObject& chest = Object();
    if (chest.Name() != FishName) {
        SpawnEffect(GetWorld(), Bubbles, chest.Position());
        GetWorld().Destroy(chest);
        return true;
    }
    Level11::AllFishChestStatic.Add(&chest);
    if (auto* sprite = chest.Get<SpriteRenderer>()) sprite->sprite = _fish;
    SpawnEffect(GetWorld(), Sparkles, chest.Position());
    SetTappable(false);
    if (auto* click = chest.Get<SoundClickItem>()) click->Play();
    // The flight gets the count before it is raised: the third fish found takes index 2 and leaves
    // 3 for the next.
    StartRoutine(Move(Level11::count));
    Level11::count += 1;
    // The hint searches for chests by their old name, so the new one takes this chest out of its
    // search.
    chest.SetName(FoundName);
    return true;
}

// Fish land in any order, but each goes to the place its tap took, so the places fill in tap order.
Routine Level11Mouse::Move(int count) {
    SceneObject& fish = Object();
    if (auto* sprite = fish.Get<SpriteRenderer>()) sprite->sortingOrder = FlightOrder;
    SceneObject* place = Level11::AllTargetStatic[count].Get();
    if (!place) co_return;
    co_await MoveTo(&fish, place->Position(), FlightStep, FlightWait);
    if (SceneObject* landed = Level11::AllTargetStatic[count].Get())
        if (auto* sprite = landed->Get<SpriteRenderer>()) sprite->sprite = {};
    // Chests already gone (tapped ones) still take their turn.
    if (WinBobbles::Victory == 1) {
        co_await EachInTurn(Level11::Delete, SweepGap, [this](SceneObject& chest) { GetWorld().Destroy(chest); });
        co_await EachInTurn(Level11::AllFishChestStatic, SweepGap, [](SceneObject& found) {
            if (auto* animator = found.Get<Animator>()) animator->Play("Scale");
        });
    }
    // Seven landings bring the counter from 8 to 1, so the eighth runs the sweep and the dance
    // above. Lowering it last keeps it at 1 until both are through.
    WinBobbles::Victory -= 1;
}

}  // namespace lh
