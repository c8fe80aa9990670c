#pragma once
// Level 7's spawner: builds each task (a fresh set of items, the A B A B pattern on the first four
// targets, the placeholder on the fifth) and switches the items off at the end.

#include "Assets.h"
#include "Component.h"
#include "List.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class Level7Spawn : public Component {
public:
    List<ObjectRef> SpawnPositionVector;  // place markers; item slot i is cloned at entry i's position
    List<ObjectRef> SpawnPosition;        // the item of each slot; its length is the number of items
    List<ObjectRef> TargetPosition;       // the five targets in pattern order; the fifth takes the drop
    SpriteId Circle;                      // the fifth target's authored picture: the placeholder
    Vec3 StartScale;                      // the fifth target's authored local scale

    static constexpr int Fifth = 4;
    static constexpr int PatternTargets = 5;
    static constexpr int LeastItems = 3;
    // Between an item's local scale and the scale of a target showing it.
    static constexpr float TargetScale = 100.0f;

    // Takes the placeholder while the fifth target still shows it: creation steps all run before any
    // start step, so the first task finds it whichever start step runs first.
    void OnCreate() override;
    void StartGame();
    void DestroyAll();
    // The target shows the item's picture at the item's scale times TargetScale.
    static void ShowOn(SceneObject& target, const SceneObject& item);
    // The fifth target of the current scene's spawner: the only one that takes a drop.
    static ObjectRef DropTarget() { return dropTarget; }

private:
    static ObjectRef dropTarget;
};

}  // namespace lh
