#pragma once
// The component registry: each component type's name, factory, authored fields, bound methods and
// content checks, registered once at start-up. The loader, the validator and the error messages all
// come from these lists.
//
//   registry.Add<Level1Spawn>("Level1Spawn")
//       .Fields(LH_MEMBERS(Level1Spawn, SpawnPositionVector, _scale));
//
// A scene file names a field by its member's own name, so LH_MEMBERS writes each name once: the key
// and the member cannot drift apart. `Field` takes a key of its own where they differ.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Assets.h"
#include "Component.h"
#include "List.h"
#include "Math.h"
#include "Ref.h"
#include "SceneObject.h"

namespace lh {

using Json = nlohmann::json;
class World;

// What a field reader needs while a file is read: references by id or template name, sprites, sounds.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual World& GetWorld() = 0;
    // "#id" is an object of the same file, "@Name" a template. Nothing when the text names neither.
    virtual std::optional<ObjectRef> Reference(const std::string& text) = 0;
};

// A field that could not be read: where inside the field ("[2]") and what was expected.
struct FieldError {
    std::string where;
    std::string expected;
    // The template (by its name) and the object in it that the fault lies in, when the field names one.
    std::string insideTemplate = {};
    std::string insideObject = {};
    // The scene object the fault lies in, when the field names one (it may have come by an include).
    const SceneObject* about = nullptr;
};

// Authored numbers are world units, seconds, scales and counts; nothing a rule relies on comes near this,
// and past it float sums reach infinity.
constexpr double MaxAuthoredMagnitude = 1e6;

// The number as a float when it is finite and within MaxAuthoredMagnitude; nothing otherwise.
inline std::optional<float> AuthoredFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > MaxAuthoredMagnitude) return std::nullopt;
    return static_cast<float>(d);
}
// The number as an int when it is a whole number that fits in 32 bits; nothing otherwise.
inline std::optional<int> AuthoredInt(const Json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (!v.is_number_integer()) return std::nullopt;
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}
using FieldResult = std::optional<FieldError>;

// Old objects and their copies, so references inside a cloned tree can point into the copy.
struct CloneMap {
    const std::vector<std::pair<ObjectId, SceneObject*>>* pairs;
    const World* world;
    ObjectRef Remap(const ObjectRef& r) const {
        if (!r.Get()) return r;
        for (auto& [id, copy] : *pairs)
            if (id == r.Id()) return ObjectRef(copy);
        return r;
    }
    // The copy's component that stands where `r`'s stands on the original; `r` itself when the component
    // lies outside the copied tree.
    template <class C>
    Ref<C> Remap(const Ref<C>& r) const {
        C* c = r.Get();
        if (!c) return r;
        SceneObject* copy = Remap(ObjectRef(&c->Object())).Get();
        if (copy == &c->Object()) return r;
        // Removed components are left out of a copy, so count only the live ones.
        int nth = 0;
        for (auto& other : c->Object().Components()) {
            if (other.get() == c) break;
            if (other && !other->Removed()) ++nth;
        }
        for (auto& other : copy->Components())
            if (other && !other->Removed() && nth-- == 0) return Ref<C>(static_cast<C*>(other.get()));
        return r;
    }
};

// The objects of the file being checked, a scene or a template (its top-level objects and their
// descendants, parent first), gathered once for every check of the file so that checks which look
// across the file cost the same for each component however many objects it holds.
class CheckedFile {
public:
    explicit CheckedFile(const std::vector<SceneObject*>* roots) : roots(roots) {}
    const std::vector<SceneObject*>& Objects() const;
    // How many objects of the file are named `name`.
    int CountNamed(const std::string& name) const;

private:
    const std::vector<SceneObject*>* roots;
    mutable std::optional<std::vector<SceneObject*>> objects;
    mutable std::optional<std::unordered_map<std::string, int>> names;
};

// A content check of a component type: runs on the built, not yet started component, and reports the
// first field that breaks one of the level's content limits.
class ContentCheck {
public:
    explicit ContentCheck(World& w, const CheckedFile* file = nullptr) : world(w), file(file) {}
    void Fail(std::string field, std::string expected) {
        if (!failure) failure = FieldError{std::move(field), std::move(expected)};
    }
    // A fault of `about`, an object the field names: when that is a template, the message names its file.
    void Fail(std::string field, std::string expected, const SceneObject* about);
    // Fails unless every entry of `list` is set.
    void RequireAllSet(const List<ObjectRef>& list, const std::string& field) {
        for (int i = 0; i < list.Count(); ++i)
            if (!list[i]) Fail(field + "[" + std::to_string(i) + "]", "an object or template, not null");
    }
    // Fails unless the object (or template) carries a component of type C.
    template <class C>
    void RequireComponent(const ObjectRef& o, const std::string& field, const std::string& typeName) {
        if (o && !o->Get<C>()) Fail(field, "an object that carries " + typeName, o.Get());
    }
    template <class C>
    void RequireComponentInAll(const List<ObjectRef>& list, const std::string& field, const std::string& typeName) {
        for (int i = 0; i < list.Count(); ++i)
            RequireComponent<C>(list[i], field + "[" + std::to_string(i) + "]", typeName);
    }
    // Fails unless every entry is active as authored: an item that never shows cannot be played.
    void RequireActiveInAll(const List<ObjectRef>& list, const std::string& field) {
        for (int i = 0; i < list.Count(); ++i)
            if (list[i] && !list[i]->ActiveSelf())
                Fail(field + "[" + std::to_string(i) + "]", "an object authored active, not \"active\": false",
                     list[i].Get());
    }
    // Whether the object and every parent of it are authored active.
    static bool ActiveAsAuthored(const SceneObject* o);
    // Every object of the file being checked (see CheckedFile); empty outside a file's checks.
    const std::vector<SceneObject*>& SceneObjects() const;
    // How many objects of the file being checked are named `name`.
    int CountNamed(const std::string& name) const { return file ? file->CountNamed(name) : 0; }
    World& world;
    std::optional<FieldError> failure;

private:
    const CheckedFile* file;
};

// ---- reading authored values of each C++ field type

template <class F>
struct FieldReader;

template <>
struct FieldReader<int> {
    static FieldResult Read(int& out, const Json& v, LoadContext&) {
        auto i = AuthoredInt(v);
        if (!i) return FieldError{"", "an integer from -2147483648 to 2147483647"};
        out = *i;
        return {};
    }
};
template <>
struct FieldReader<float> {
    static FieldResult Read(float& out, const Json& v, LoadContext&) {
        auto f = AuthoredFloat(v);
        if (!f) return FieldError{"", "a number between -1000000 and 1000000"};
        out = *f;
        return {};
    }
};
template <>
struct FieldReader<bool> {
    static FieldResult Read(bool& out, const Json& v, LoadContext&) {
        if (!v.is_boolean()) return FieldError{"", "true or false"};
        out = v.get<bool>();
        return {};
    }
};
template <>
struct FieldReader<std::string> {
    static FieldResult Read(std::string& out, const Json& v, LoadContext&) {
        if (!v.is_string()) return FieldError{"", "a string"};
        out = v.get<std::string>();
        return {};
    }
};
template <>
struct FieldReader<Vec3> {
    static FieldResult Read(Vec3& out, const Json& v, LoadContext&);
};
template <>
struct FieldReader<Vec2> {
    static FieldResult Read(Vec2& out, const Json& v, LoadContext&);
};
template <>
struct FieldReader<Color> {
    static FieldResult Read(Color& out, const Json& v, LoadContext&);
};
template <>
struct FieldReader<SpriteId> {
    static FieldResult Read(SpriteId& out, const Json& v, LoadContext& ctx);
};
template <>
struct FieldReader<SoundId> {
    static FieldResult Read(SoundId& out, const Json& v, LoadContext& ctx);
};
template <>
struct FieldReader<ObjectRef> {
    static FieldResult Read(ObjectRef& out, const Json& v, LoadContext& ctx);
};
template <class C>
struct FieldReader<Ref<C>> {
    static FieldResult Read(Ref<C>& out, const Json& v, LoadContext& ctx) {
        ObjectRef o;
        if (auto e = FieldReader<ObjectRef>::Read(o, v, ctx)) return e;
        if (!o) return {};
        C* c = o->Get<C>();
        if (!c) return FieldError{"", "an object that carries the component this field refers to"};
        out = Ref<C>(c);
        return {};
    }
};
template <class T>
struct FieldReader<List<T>> {
    static FieldResult Read(List<T>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return FieldError{"", "a list"};
        out = List<T>();
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            if (auto e = FieldReader<T>::Read(item, v[i], ctx))
                return FieldError{"[" + std::to_string(i) + "]" + e->where, e->expected};
            out.Add(std::move(item));
        }
        return {};
    }
};
template <class T>
struct FieldReader<std::vector<T>> {
    static FieldResult Read(std::vector<T>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return FieldError{"", "a list"};
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            if (auto e = FieldReader<T>::Read(item, v[i], ctx))
                return FieldError{"[" + std::to_string(i) + "]" + e->where, e->expected};
            out.push_back(std::move(item));
        }
        return {};
    }
};

// After a clone: lists become the copy's own, and references into the copied tree point to the copies.
template <class F>
void AfterCloneField(F&, const CloneMap&) {}
inline void AfterCloneField(ObjectRef& r, const CloneMap& m) {
    r = m.Remap(r);
}
template <class C>
void AfterCloneField(Ref<C>& r, const CloneMap& m) {
    r = m.Remap(r);
}
template <class T>
void AfterCloneField(std::vector<T>& v, const CloneMap& m) {
    for (auto& item : v) AfterCloneField(item, m);
}
template <class T>
void AfterCloneField(List<T>& l, const CloneMap& m) {
    l = l.Copy();
    for (auto& item : l) AfterCloneField(item, m);
}

struct FieldDesc {
    std::string name;
    std::function<FieldResult(Component&, const Json&, LoadContext&)> read;
    std::function<void(Component&, const CloneMap&)> afterClone;
};

class ComponentType {
public:
    const std::string& Name() const { return name; }
    const std::vector<FieldDesc>& Fields() const { return fields; }
    const FieldDesc* FindField(std::string_view field) const {
        for (auto& f : fields)
            if (f.name == field) return &f;
        return nullptr;
    }
    bool HasMethod(std::string_view m) const { return methods.count(std::string(m)) > 0; }
    void CallMethod(Component& c, const std::string& m) const {
        if (auto it = methods.find(m); it != methods.end()) it->second(c);
    }
    std::unique_ptr<Component> Make() const { return make(); }
    std::unique_ptr<Component> Copy(const Component& c) const { return copy(c); }
    bool Is(const Component& c) const { return is(c); }
    void AfterClone(Component& c, const CloneMap& m) const {
        for (auto& f : fields)
            if (f.afterClone) f.afterClone(c, m);
    }
    // `file` is the scene or template file being checked, when it is one.
    std::optional<FieldError> Check(const Component& c, World& w, const CheckedFile* file = nullptr) const {
        if (!check) return {};
        ContentCheck cc(w, file);
        check(c, cc);
        return cc.failure;
    }
    // Declared at registration; the loader checks them for every scene and template file.
    bool OnePerScene() const { return onePerScene; }
    bool OnePerObject() const { return onePerObject; }
    // A piece the scene that holds this type must hold exactly once: `what` names it in messages.
    struct ScenePiece {
        std::string what;
        std::function<bool(const Component&)> is;
    };
    const std::vector<ScenePiece>& NeedsInScene() const { return needsInScene; }
    // The one scene this type belongs in (the boot scene for what starts the game), and why; empty for
    // a type any scene may hold.
    const std::string& OnlyIn() const { return onlyIn; }
    const std::string& OnlyInWhy() const { return onlyInWhy; }
    // A level's controller: the component that plays its rules. A level scene without one is never won.
    bool PlaysALevel() const { return playsALevel; }

private:
    template <class T>
    friend class TypeBuilder;
    friend class ComponentRegistry;
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    std::function<bool(const Component&)> is;
    std::vector<FieldDesc> fields;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    std::function<void(const Component&, ContentCheck&)> check;
    bool onePerScene = false;
    bool onePerObject = false;
    std::vector<ScenePiece> needsInScene;
    std::string onlyIn, onlyInWhy;
    bool playsALevel = false;
};

// A member of a component and the key scene files give it.
template <class F, class C>
struct NamedMember {
    const char* name;
    F C::*member;
};
template <class F, class C>
constexpr NamedMember<F, C> Named(const char* name, F C::*member) {
    return {name, member};
}

// LH_MEMBERS(T, a, b, c) is Named("a", &T::a), Named("b", &T::b), Named("c", &T::c): up to 64 members.
#define LH_MEMBERS(T, ...) __VA_OPT__(LH_EXPAND_(LH_MEMBERS_NEXT_(T, __VA_ARGS__)))
#define LH_MEMBERS_NEXT_(T, m, ...) ::lh::Named(#m, &T::m) __VA_OPT__(, LH_MEMBERS_AGAIN_ LH_PARENS_(T, __VA_ARGS__))
#define LH_MEMBERS_AGAIN_() LH_MEMBERS_NEXT_
#define LH_PARENS_ ()
#define LH_EXPAND_(...) LH_EXPAND3_(LH_EXPAND3_(LH_EXPAND3_(LH_EXPAND3_(__VA_ARGS__))))
#define LH_EXPAND3_(...) LH_EXPAND2_(LH_EXPAND2_(LH_EXPAND2_(LH_EXPAND2_(__VA_ARGS__))))
#define LH_EXPAND2_(...) LH_EXPAND1_(LH_EXPAND1_(LH_EXPAND1_(LH_EXPAND1_(__VA_ARGS__))))
#define LH_EXPAND1_(...) __VA_ARGS__

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type(t) {}

    // An authored field, read with the reader of its C++ type.
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type.fields.push_back(
            {std::move(name),
             [member](Component& c, const Json& v, LoadContext& ctx) {
                 return FieldReader<F>::Read(static_cast<T&>(c).*member, v, ctx);
             },
             [member](Component& c, const CloneMap& m) { AfterCloneField(static_cast<T&>(c).*member, m); }});
        return *this;
    }
    // Several authored fields at once, each under its member's name (see LH_MEMBERS).
    template <class... F, class... C>
    TypeBuilder& Fields(NamedMember<F, C>... members) {
        (Field(members.name, members.member), ...);
        return *this;
    }
    // An enumeration authored by its members' names (or their values).
    template <class E>
    TypeBuilder& Enum(std::string name, E T::*member, std::vector<std::string> names) {
        type.fields.push_back({std::move(name),
                               [member, names](Component& c, const Json& v, LoadContext&) -> FieldResult {
                                   std::string expected = "one of";
                                   for (auto& n : names) expected += " \"" + n + "\"";
                                   if (v.is_string()) {
                                       for (size_t i = 0; i < names.size(); ++i)
                                           if (names[i] == v.get<std::string>()) {
                                               static_cast<T&>(c).*member = static_cast<E>(i);
                                               return {};
                                           }
                                   } else if (auto i = AuthoredInt(v);
                                              i && *i >= 0 && static_cast<size_t>(*i) < names.size()) {
                                       static_cast<T&>(c).*member = static_cast<E>(*i);
                                       return {};
                                   }
                                   return FieldError{"", expected};
                               },
                               nullptr});
        return *this;
    }
    // A field with its own reader, for structured values.
    TypeBuilder& Custom(std::string name, std::function<FieldResult(T&, const Json&, LoadContext&)> read) {
        type.fields.push_back(
            {std::move(name),
             [read](Component& c, const Json& v, LoadContext& ctx) { return read(static_cast<T&>(c), v, ctx); },
             nullptr});
        return *this;
    }
    // A method that a button in a scene file may call.
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        type.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    // The level's content limits, checked at load before anything runs.
    TypeBuilder& Check(std::function<void(const T&, ContentCheck&)> check) {
        type.check = [check](const Component& c, ContentCheck& cc) { check(static_cast<const T&>(c), cc); };
        return *this;
    }
    // A piece a scene holds at most once: a level's controller, its pointer controller, the victory show.
    TypeBuilder& OnePerScene() {
        type.onePerScene = true;
        return *this;
    }
    // Undoes OnePerScene where a shared registration declared it: a controller that sits on each of
    // several objects of its scene.
    TypeBuilder& ManyPerScene() {
        type.onePerScene = false;
        return *this;
    }
    // Only the scene file `scene` may hold this type, never another scene or a template; `why` says what
    // it would do elsewhere ("it leaves for level select after 5 s").
    TypeBuilder& OnlyInScene(std::string scene, std::string why) {
        type.onlyIn = std::move(scene);
        type.onlyInWhy = std::move(why);
        return *this;
    }
    // The component that plays a level's rules (see ComponentType::PlaysALevel).
    TypeBuilder& PlaysALevel() {
        type.playsALevel = true;
        return *this;
    }
    // At most one on an object: two would both act on the same item.
    TypeBuilder& OnePerObject() {
        type.onePerObject = true;
        return *this;
    }
    // A scene that holds this type must hold exactly one component that `is` accepts (a level
    // controller needs one pointer controller, one victory show); `what` names it in messages.
    TypeBuilder& NeedsOneInScene(std::string what, std::function<bool(const Component&)> is) {
        type.needsInScene.push_back({std::move(what), std::move(is)});
        return *this;
    }
    // The same for any component of type P or derived from it.
    template <class P>
    TypeBuilder& NeedsOneInScene(std::string what) {
        return NeedsOneInScene(std::move(what),
                               [](const Component& c) { return dynamic_cast<const P*>(&c) != nullptr; });
    }

private:
    ComponentType& type;
};

class ComponentRegistry {
public:
    template <class T>
    TypeBuilder<T> Add(std::string name) {
        auto t = std::make_unique<ComponentType>();
        t->name = name;
        t->make = [] { return std::make_unique<T>(); };
        t->copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        t->is = [](const Component& c) { return typeid(c) == typeid(T); };
        ComponentType* raw = t.get();
        byName[name] = raw;
        byType[std::type_index(typeid(T))] = raw;
        types.push_back(std::move(t));
        return TypeBuilder<T>(*raw);
    }
    const ComponentType* Find(std::string_view name) const {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second;
    }
    const ComponentType* TypeOf(const Component& c) const {
        auto it = byType.find(std::type_index(typeid(c)));
        return it == byType.end() ? nullptr : it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& t : types) out.push_back(t->name);
        return out;
    }
    // The scene file `scene` must hold a component of type `typeName` (the boot scene its StartGame).
    void SceneNeeds(std::string scene, std::string typeName) {
        sceneNeeds[std::move(scene)].push_back(std::move(typeName));
    }
    const std::vector<std::string>& NeededIn(const std::string& scene) const {
        static const std::vector<std::string> none;
        auto it = sceneNeeds.find(scene);
        return it == sceneNeeds.end() ? none : it->second;
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> sceneNeeds;
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

// Registers the engine's own components: Sprite, BoxCollider, CircleCollider, AudioSource, Animator,
// Particles, Drift, Image, Button.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace lh
