#pragma once
// Handles to scene objects and components that read as empty once their object is destroyed.

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace lh {

class World;
class SceneObject;
class Component;

// A slot index plus the generation of the object that lived there; a destroyed object bumps its
// slot's generation, so old ids stop resolving.
struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

SceneObject* ResolveObject(const World* world, ObjectId id);
Component* ResolveComponent(const World* world, ObjectId id, uint32_t slot);

// Keep this, never a raw pointer, in anything that lives past the current call: a field, a list
// entry, a routine's argument. It is empty from the moment its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);

    T* Get() const {
        if (!world) return nullptr;
        return static_cast<T*>(ResolveComponent(world, object, slot));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* t = Get();
        assert(t && "dereferenced an empty Ref");
        return t;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return world == o.world && object == o.object && slot == o.slot; }

private:
    const World* world = nullptr;
    ObjectId object;
    uint32_t slot = 0;
};

template <>
class Ref<SceneObject> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(SceneObject* target);

    SceneObject* Get() const { return world ? ResolveObject(world, id) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    SceneObject* operator->() const {
        SceneObject* o = Get();
        assert(o && "dereferenced an empty Ref");
        return o;
    }
    SceneObject& operator*() const { return *operator->(); }
    // True when the handle was never set (as opposed to set and since destroyed).
    bool Unset() const { return world == nullptr; }
    ObjectId Id() const { return id; }
    bool operator==(const Ref& o) const { return world == o.world && id == o.id; }

private:
    const World* world = nullptr;
    ObjectId id;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace lh
