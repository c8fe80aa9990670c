#include "DragController.h"

#include "Collider.h"
#include "MoveItem.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

namespace {
constexpr float DropRadius = 0.1f;
}

DragController::DragController(Rules r) : level(&r.level), waitHint(r.waitHint) {}

void DragController::OnStart() {
    _camera = &GetWorld().MainCamera();
    layerMask = level->ItemMask(GetWorld());
    layerMask2 = level->TargetMask(GetWorld());
}

void DragController::OnFrame() {
    const InputState& input = GetWorld().Input();
    if (input.GetMouseButtonDown(0)) Press();
    if (input.GetMouseButtonUp(0) && _gameObject) Release();
    Drag();
}

// A press on empty space changes nothing, not even the idle flag, so it does not restart the hint's count.
void DragController::Press() {
    Vec3 p = _camera->ScreenToWorld(GetWorld().Input().MousePosition());
    // The camera looks straight along the depth axis, so the ray is a point test under the pointer.
    Collider* hit = GetWorld().RayQuery({p.x, p.y}, static_cast<uint32_t>(layerMask));
    if (!hit) return;
    SceneObject& item = hit->Object();
    _z = item.Position().z;
    _gameObject = &item;
    Picked(item);
    MoveItem* move = item.Get<MoveItem>();
    Position = level->home == LevelDefinition::Home::StartPosition && move ? move->StartPosition : item.Position();
    if (int* flag = waitHint.For(item)) *flag = 1;
    if (level->pressStopsItem && move) move->State = 0;
}

// The drop is tested where the item lies, not where the pointer is.
void DragController::Release() {
    SceneObject& item = *_gameObject;
    Vec3 at = item.Position();
    Collider* found = GetWorld().OverlapCircle({at.x, at.y}, DropRadius, static_cast<uint32_t>(layerMask2));
    SceneObject* target = found ? &found->Object() : nullptr;
    if (target && level->Matches(item, *target) && Accepts(item, *target)) {
        Dropped(item, *target);
    } else {
        item.SetPosition(Position);
        Missed(item);
    }
    _gameObject = nullptr;
}

// The drag reads touches only; with a mouse the front end reports a held button as the first touch.
void DragController::Drag() {
    SceneObject* item = _gameObject.Get();
    const InputState& input = GetWorld().Input();
    if (!item || input.TouchCount() < 1) return;
    Vec3 w = _camera->ScreenToWorld(input.Touch(0));
    item->SetPosition({w.x, w.y, _z});
}

}  // namespace lh
