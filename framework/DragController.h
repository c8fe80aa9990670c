#pragma once
// The pointer-drag pattern that the levels' pointer controllers share: pick an item with a press, let it
// follow the finger, and drop it on a target. A level's controller gives its masks, where a failed drop
// sends the item, whether picking stops the item, its match key, and its success effects.

#include "Camera.h"
#include "Component.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class DragController : public Component {
public:
    enum class Home { StartPosition, CurrentPosition };
    enum class MatchBy { Name, Tag };
    struct Rules {
        int layerMask;        // pick layers
        int layerMask2;       // target layers
        Home home;            // where a failed drop sends the item back to
        bool stopsItem;       // a press sets the item's MoveItem.State to 0
        MatchBy match;        // what an item and its target share
        int* waitHint;        // the level's idle flag, raised by every press that picks something
    };

    Camera* _camera = nullptr;  // the main camera, taken at the start step
    ObjectRef _gameObject;      // the held item; empty when nothing is held
    int layerMask;
    int layerMask2;
    float _z = 0;               // the held item's depth at the press, kept while it is dragged
    Vec3 Position;              // where the held item goes back to when the drop fails

    void OnStart() override;
    // Press, then release, then drag, every frame; a press and a release in one frame pick the item and
    // test the drop where it lies.
    void OnFrame() override;

protected:
    explicit DragController(Rules rules);
    // Called after the item is picked and before its home is read (a level may resize it here).
    virtual void Picked(SceneObject&) {}
    // The success effects of a drop on a matching target.
    virtual void Dropped(SceneObject& item, SceneObject& target) = 0;
    // After a failed drop has put the item back.
    virtual void Missed(SceneObject&) {}

private:
    void Press();
    void Release();
    void Drag();
    bool Matches(const SceneObject& item, const SceneObject& target) const;
    Rules rules;
};

}  // namespace lh
