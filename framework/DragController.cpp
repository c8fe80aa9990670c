#include "DragController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "Collider.h"
#include "MoveItem.h"
#include "SceneObject.h"
#include "World.h"

namespace lh {

namespace {
constexpr float DropRadius = 0.1f;
// A lifted item stands this much higher than it lay, in world units, and rocks this many degrees
// either way, a quarter swing at a time.
constexpr float LiftHeight = 0.15f;
constexpr float WiggleDegrees = 7.0f;
constexpr double WiggleWait = 0.09;
const float WiggleSwing[] = {0, 1, 0, -1};
}  // namespace

DragController::DragController(Rules r) : level(&r.level), waitHint(r.waitHint) {}

void DragController::OnStart() {
    _camera = &GetWorld().MainCamera();
    layerMask = level->ItemMask(GetWorld());
    layerMask2 = level->TargetMask(GetWorld());
}

void DragController::OnFrame() {
    const InputState& input = GetWorld().Input();
    // An item switched off or gone while held or lifted (the level moved on) is let go: it takes no
    // input any more, and no drop of it may count.
    if (_gameObject.Get() ? !_gameObject->ActiveInScene() : lifted) {
        wiggle.Stop();
        lifted = false;
        _gameObject = nullptr;
        gesture = Gesture::None;
    }
    if (input.GetMouseButtonDown(0)) Press();
    if (gesture != Gesture::None) {
        Vec2 at = input.TouchCount() > 0 ? input.Touch(0) : input.MousePosition();
        travel = std::max(travel, std::hypot(at.x - pressPoint.x, at.y - pressPoint.y));
    }
    if (input.GetMouseButtonUp(0)) Up();
    Drag();
}

// A press on empty space changes nothing, not even the idle flag, so it does not restart the hint's count;
// while an item is lifted it may become the tap that puts it down, which the release tells.
void DragController::Press() {
    gesture = Gesture::None;
    travel = 0;
    pressPoint = GetWorld().Input().MousePosition();
    Vec3 p = _camera->ScreenToWorld(pressPoint);
    // The camera looks straight along the depth axis, so the ray is a point test under the pointer.
    Collider* hit = GetWorld().RayQuery({p.x, p.y}, static_cast<uint32_t>(layerMask));
    SceneObject* held = _gameObject.Get();
    if (!hit) {
        if (lifted && held) gesture = Gesture::Put;
        return;
    }
    SceneObject& item = hit->Object();
    GetWorld().ClaimPress();
    gesture = Gesture::Drag;
    if (lifted && held == &item) {
        // Picked again from where it waits: a drag or another tap goes on from there.
        Settle(item);
        lifted = false;
        pickedAt = item.Position() - Vec3{0, LiftHeight, 0};
        RaiseFlag(item);
        return;
    }
    if (lifted && held) GoHome(*held);
    lifted = false;
    _z = item.Position().z;
    _gameObject = &item;
    pickedAt = item.Position();
    Picked(item);
    MoveItem* move = item.Get<MoveItem>();
    Position = level->home == LevelDefinition::Home::StartPosition && move ? move->StartPosition : item.Position();
    RaiseFlag(item);
    if (level->pressStopsItem && move) move->State = 0;
}

// A release that is no tap drops a dragged item; a tap lifts it, or puts the lifted item down where it
// touched. A release that only hands the pointer to another finger is no tap.
void DragController::Up() {
    const InputState& input = GetWorld().Input();
    Gesture was = std::exchange(gesture, Gesture::None);
    SceneObject* item = _gameObject.Get();
    if (!item) return;
    bool tap = !input.Frame().buttonTakenOver && travel <= input.Frame().dragSlop;
    if (was == Gesture::Drag && tap) {
        Lift(*item);
    } else if (was == Gesture::Put && tap && lifted) {
        Settle(*item);
        lifted = false;
        Vec3 w = _camera->ScreenToWorld(input.MousePosition());
        item->SetPosition({w.x, w.y, _z});
        RaiseFlag(*item);
        Release();
    } else if (!lifted) {
        Release();
    }
}

// The drop is tested where the item lies, not where the pointer is. Of the targets under the drop, the
// topmost that matches and accepts the item takes it, so a target drawn over another does not hide it.
// Off the screen nothing takes it: what lies there (an animal that walked off) is not the child's to see.
void DragController::Release() {
    SceneObject& item = *_gameObject;
    Vec3 at = item.Position();
    SceneObject* target = nullptr;
    Vec2 seen = _camera->WorldToScreen(at);
    bool onScreen = seen.x >= 0 && seen.y >= 0 && seen.x <= static_cast<float>(_camera->ScreenWidth()) &&
                    seen.y <= static_cast<float>(_camera->ScreenHeight());
    if (onScreen) {
        for (Collider* found :
             GetWorld().OverlapCircleAll({at.x, at.y}, DropRadius, static_cast<uint32_t>(layerMask2))) {
            SceneObject& candidate = found->Object();
            if (level->Matches(item, candidate) && Accepts(item, candidate)) {
                target = &candidate;
                break;
            }
        }
    }
    if (target)
        Dropped(item, *target);
    else
        GoHome(item);
    _gameObject = nullptr;
}

// The drag reads touches only; with a mouse the front end reports a held button as the first touch.
void DragController::Drag() {
    SceneObject* item = _gameObject.Get();
    const InputState& input = GetWorld().Input();
    if (!item || lifted || input.TouchCount() < 1) return;
    Vec3 w = _camera->ScreenToWorld(input.Touch(0));
    item->SetPosition({w.x, w.y, _z});
}

void DragController::Lift(SceneObject& item) {
    wiggle.Stop();
    lifted = true;
    item.SetPosition(pickedAt + Vec3{0, LiftHeight, 0});
    liftRotation = item.LocalRotation();
    wiggle = StartRoutine(Wiggle(&item));
}

void DragController::Settle(SceneObject& item) {
    wiggle.Stop();
    item.SetLocalRotation(liftRotation);
}

// As after a failed drop.
void DragController::GoHome(SceneObject& item) {
    if (lifted) Settle(item);
    lifted = false;
    item.SetPosition(Position);
    Missed(item);
    _gameObject = nullptr;
}

void DragController::RaiseFlag(SceneObject& item) {
    if (int* flag = waitHint.For(item)) *flag = 1;
}

Routine DragController::Wiggle(ObjectRef item) {
    for (size_t swing = 0;; swing = (swing + 1) % std::size(WiggleSwing)) {
        SceneObject* o = item.Get();
        if (!o) co_return;
        o->SetLocalRotation(liftRotation * Quat::AroundZ(WiggleSwing[swing] * WiggleDegrees));
        co_await Wait(WiggleWait);
    }
}

}  // namespace lh
