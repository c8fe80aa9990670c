#pragma once
// A scene object: name, tag, layer, active flag, placement, parent, children and components.

#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "Ref.h"

namespace lh {

class World;
class SpriteRenderer;

class SceneObject {
public:
    SceneObject(World& world, ObjectId id, uint64_t order);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name; }
    void SetName(std::string n);
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }

    bool ActiveSelf() const { return activeSelf; }
    // Its own flag and every parent's are on (and it is neither destroyed nor a template).
    bool ActiveInScene() const { return activeInScene; }
    // Switching off ends the routines owned by components of this object and its descendants.
    void SetActive(bool on);
    bool Destroyed() const { return destroyed; }
    bool IsTemplate() const { return isTemplate; }

    // Placement. Local values are relative to the parent; world values are derived through the parents.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 p) { localPosition = p; }
    Quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quat q) { localRotation = q; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    // The world scale, each axis multiplied through the parents.
    Vec3 WorldScale() const;

    SceneObject* Parent() const { return parent; }
    const std::vector<SceneObject*>& Children() const { return children; }
    void SetParent(SceneObject* newParent);

    template <class T>
    T* Get() const {
        for (auto& c : components)
            if (c && !c->removed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* Add() {
        return static_cast<T*>(Attach(std::make_unique<T>()));
    }
    Component* Attach(std::unique_ptr<Component> c);
    // Takes a component off this object (a collider that must not be hit again); deferred like destroy.
    void Remove(Component& c);
    Component* ComponentAt(uint32_t slot) const {
        return slot < components.size() && components[slot] && !components[slot]->removed ? components[slot].get()
                                                                                              : nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    World& GetWorld() const { return world; }
    ObjectId Id() const { return id; }
    uint64_t Order() const { return order; }
    // The sprite renderer that stands for this object when queries rank what is drawn on top.
    SpriteRenderer* Renderer() const { return renderer; }

private:
    friend class World;
    friend class SceneLoader;
    World& world;
    ObjectId id;
    uint64_t order;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInScene = false;
    bool destroyed = false;
    bool isTemplate = false;
    bool staged = false;  // built by a load that has not been committed yet
    bool survivesLoads = false;
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    SpriteRenderer* renderer = nullptr;
};

inline Ref<SceneObject>::Ref(SceneObject* target) {
    if (!target) return;
    world = &target->GetWorld();
    id = target->Id();
}

template <class T>
Ref<T>::Ref(T* target) {
    if (!target) return;
    world = &target->Object().GetWorld();
    object = target->Object().Id();
    slot = static_cast<const Component*>(target)->SlotIndex();
}

}  // namespace lh
