/*
 * Keeps an object's placement, parent links and components consistent and tells the world about
 * changes it tracks. Placement is stored relative to the parent, so world values are worked out by
 * walking up the parents on each call. Attached components are registered with the world first,
 * and their start-up calls run only if the object is active in the scene.
 */
#include "SceneObject.h"

#include <algorithm>
#include <utility>

#include "Collider.h"
#include "SpriteRenderer.h"
#include "UiButton.h"
#include "World.h"

namespace lh {

void SceneObject::SetName(std::string n) {
    if (n == name) return;
    std::string before = std::exchange(name, std::move(n));
    if (!staged && !isTemplate && !destroyed) world.Renamed(before, name);
}

SceneObject::SceneObject(World& w, ObjectId i, uint64_t o) : world(w), id(i), order(o) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool on) {
    if (activeSelf == on) return;
    activeSelf = on;
    world.RefreshActive(*this);
}

Vec3 SceneObject::Position() const {
    if (!parent) return localPosition;
    // Scale, then rotate, then move: with an unrotated parent at x 10 and scale 2, local x 3 gives
    // world x 16.
    return parent->Position() + parent->Rotation().Rotate(Scale(parent->WorldScale(), localPosition));
}

void SceneObject::SetPosition(Vec3 p) {
    if (!parent) {
        localPosition = p;
        return;
    }
    Vec3 d = parent->Rotation().Inverse().Rotate(p - parent->Position());
    Vec3 s = parent->WorldScale();
    // An axis the parent scales to zero cannot be inverted, so its local value becomes 0 instead
    // of infinity.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localPosition = {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

Quat SceneObject::Rotation() const { return parent ? parent->Rotation() * localRotation : localRotation; }

void SceneObject::SetRotation(Quat q) { localRotation = parent ? parent->Rotation().Inverse() * q : q; }

Vec3 SceneObject::WorldScale() const { return parent ? Scale(parent->WorldScale(), localScale) : localScale; }

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == parent) return;
    // World placement is read while the old parent still applies, then written back under the new
    // one. The local scale is kept, so the world scale may change.
    Vec3 p = Position();
    Quat r = Rotation();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    SetPosition(p);
    SetRotation(r);
    world.RefreshActive(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner = this;
    raw->slot = static_cast<uint32_t>(components.size());
    raw->order = world.nextOrder++;
    components.push_back(std::move(c));
    if (!renderer)
        if (auto* r = dynamic_cast<SpriteRenderer*>(raw)) renderer = r;
    world.steppers.push_back(raw);
    if (auto* col = dynamic_cast<Collider*>(raw)) world.RegisterCollider(col);
    if (auto* d = dynamic_cast<Drawable*>(raw)) world.RegisterDrawable(d);
    if (auto* b = dynamic_cast<UiButton*>(raw)) world.RegisterButton(b);
    if (activeInScene) {
        raw->created = true;
        raw->OnCreate();
        // OnCreate may remove the component or switch the object off, so both are checked again
        // before each later step.
        if (!raw->removed && activeInScene) raw->OnActivate();
        if (!raw->removed && activeInScene) world.QueueStart(*raw);
    }
    return raw;
}

void SceneObject::Remove(Component& c) {
    if (c.owner != this || c.removed) return;
    c.removed = true;
    // A second sprite renderer on the object does not take over; the pointer stays null until
    // another is attached.
    if (renderer == &c) renderer = nullptr;
    world.ComponentRemoved(c);
}

}  // namespace lh
