#include "Level11.h"

#include <algorithm>
#include <vector>

#include "SceneObject.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/Spawning.h"
#include "framework/WinBobbles.h"

namespace lh {

List<ObjectRef> Level11::AllFishChestStatic;
List<ObjectRef> Level11::AllTargetStatic;
List<ObjectRef> Level11::Delete;
ObjectRef Level11::_scaleStatic;
int Level11::count = 0;
int Level11::WaitHint = 0;

namespace {
// The chests' names, which the taps and the hint compare.
const char* const Found = "FishChest";
const char* const Vacant = "EmptyChest";
constexpr double FirstWait = 4.0;
constexpr double BeforeChests = 1.0;
constexpr double BetweenChests = 0.01;

float FlatDistance(Vec3 a, Vec3 b) {
    return (Vec3{a.x, a.y, 0} - Vec3{b.x, b.y, 0}).Length();
}
}  // namespace

Level11::Level11() : HintController({.level = Definition, .waitHint = WaitHint, .firstWait = FirstWait}) {}

void Level11::OnStart() {
    _scaleStatic = _scale;
    AllFishChestStatic.Clear();
    count = 0;
    AllTargetStatic = AllTarget;
    // The chests of an earlier visit are gone; keeping them would make every visit's final sweep longer.
    Delete = List<ObjectRef>();
    WinBobbles::Victory = Fish;
    for (int i = 0; i < Fish; ++i) AllItem.Add(FishChest);
    for (int i = 0; i < Empty; ++i) AllItem.Add(EmptyChest);
    ShufflePass(AllItem, AllItem.Count() - 1, GetWorld().Rng());
    Vec3 centre = TargetDistans->Position();
    List<ObjectRef> sorted = AllSpawn.Copy();
    std::stable_sort(sorted.begin(), sorted.end(), [&](const ObjectRef& a, const ObjectRef& b) {
        return FlatDistance(a->Position(), centre) < FlatDistance(b->Position(), centre);
    });
    AllSpawn = sorted;
    StartRoutine(StartGame());
    StartRoutine(StartHint());
}

Routine Level11::StartGame() {
    co_await Wait(BeforeChests);
    for (int i = 0; i < AllSpawn.Count(); ++i) {
        // A clone takes exactly its template's name, which the taps and the hint compare.
        SceneObject& chest = CloneNamed(*AllItem[i], AllSpawn[i]->Position());
        chest.SetLocalScale(_scale->WorldScale());
        if (chest.Name() == Vacant)
            Delete.Add(&chest);
        else
            AllFishChest.Add(&chest);
        co_await Wait(BetweenChests);
    }
}

// Leads the finger from where it rests to the unfound fish chest nearest to it. With every fish found
// (the last ones may still be flying) there is nothing to show.
Routine Level11::Hint() {
    if (WinBobbles::Victory < 1) co_return;
    Vec3 from = Finger ? Finger->Position() : ParkPosition();
    std::vector<SceneObject*> unfound;
    for (const ObjectRef& chest : AllFishChest)
        if (chest && chest->Name() == Found) unfound.push_back(chest.Get());
    if (unfound.empty()) co_return;
    std::stable_sort(unfound.begin(), unfound.end(), [&](SceneObject* a, SceneObject* b) {
        return (a->Position() - from).Length() < (b->Position() - from).Length();
    });
    EndPosition = unfound.front()->Position();
    co_await TravelFinger(EndPosition);
}

}  // namespace lh
