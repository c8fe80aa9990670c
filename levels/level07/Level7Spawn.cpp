#include "Level7Spawn.h"

#include "Level7Global.h"
#include "SceneObject.h"
#include "SpriteRenderer.h"
#include "World.h"
#include "framework/ShufflePass.h"
#include "framework/Spawning.h"

namespace lh {

ObjectRef Level7Spawn::dropTarget;

void Level7Spawn::ShowOn(SceneObject& target, const SceneObject& item) {
    auto* to = target.Get<SpriteRenderer>();
    auto* from = item.Get<SpriteRenderer>();
    if (to && from) to->sprite = from->sprite;
    target.SetLocalScale(item.LocalScale() * TargetScale);
}

void Level7Spawn::OnCreate() {
    SceneObject& fifth = *TargetPosition[Fifth];
    if (auto* sprite = fifth.Get<SpriteRenderer>()) Circle = sprite->sprite;
    StartScale = fifth.LocalScale();
    dropTarget = &fifth;
}

// The clones bear exactly their templates' names; the fifth target takes the right one's name. The
// slots are shuffled after cloning: the list's order changes, the items stay where they were cloned.
void Level7Spawn::StartGame() {
    SceneObject& fifth = *TargetPosition[Fifth];
    if (auto* sprite = fifth.Get<SpriteRenderer>()) sprite->sprite = Circle;
    fifth.SetLocalScale(StartScale);
    for (int i = 0; i < SpawnPosition.Count(); ++i) {
        if (SceneObject* old = SpawnPosition[i].Get()) GetWorld().Destroy(*old);
        SpawnPosition[i] = &CloneNamed(*Level7Global::AllItemStatic[i], SpawnPositionVector[i]->Position());
    }
    ShufflePass(SpawnPosition, SpawnPosition.Count() - 1, GetWorld().Rng());
    const SceneObject& a = *SpawnPosition[1];
    const SceneObject& b = *SpawnPosition[2];
    ShowOn(*TargetPosition[0], a);
    ShowOn(*TargetPosition[1], b);
    ShowOn(*TargetPosition[2], a);
    ShowOn(*TargetPosition[3], b);
    fifth.SetName(a.Name());
    Level7Global::WaitHint = 1;
}

// Nothing is destroyed: the items are only switched off.
void Level7Spawn::DestroyAll() {
    for (const ObjectRef& item : SpawnPosition)
        if (SceneObject* i = item.Get()) i->SetActive(false);
}

}  // namespace lh
