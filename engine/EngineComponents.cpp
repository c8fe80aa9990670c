// The readers of the engine's value types and the registration of the engine's own components.

#include "Animator.h"
#include "AudioSource.h"
#include "Collider.h"
#include "Drift.h"
#include "ParticleEffect.h"
#include "Registry.h"
#include "SpriteRenderer.h"
#include "UiButton.h"
#include "UiImage.h"
#include "World.h"

namespace lh {

namespace {
// Gate for the numeric readers below: the value must be an array of min to max elements, both ends
// included, and AuthoredFloat must accept each element. At relies on this having returned true.
bool Numbers(const Json& v, size_t min, size_t max) {
    if (!v.is_array() || v.size() < min || v.size() > max) return false;
    for (auto& x : v)
        if (!AuthoredFloat(x)) return false;
    return true;
}
// Parses the element again and dereferences the result unchecked, so call it only on a value that
// passed Numbers and with an index below its size.
float At(const Json& v, size_t i) { return *AuthoredFloat(v[i]); }
// The expectation for a list of numbers that failed Numbers: its shape, and the bound when only that broke.
std::string ExpectedNumbers(const Json& v, size_t min, size_t max, const std::string& shape) {
    if (!v.is_array() || v.size() < min || v.size() > max) return shape;
    // By now the length is right. If each element is also a JSON number, the failure came from
    // AuthoredFloat refusing one, so the range is added to the text; [1, "a"] gets the bare shape
    // instead.
    for (auto& x : v)
        if (!x.is_number()) return shape;
    return shape + " of numbers between -1000000 and 1000000";
}

// A collider a finger can hit and that does not cover everything: from a thousandth of a unit up to a
// hundred units (more than five screens).
constexpr float MinColliderSide = 0.001f;
constexpr float MaxColliderSide = 100.0f;
// Both ends count as valid; zero, negative and NaN sides fail the comparisons.
bool ColliderSide(float side) { return side >= MinColliderSide && side <= MaxColliderSide; }
// A burst is a handful of sparks; the particles are made at once.
constexpr int MaxParticles = 10000;
// An image on the 1920 x 1080 canvas, up to four canvases wide.
constexpr float MaxImageSide = 4 * 1920.0f;
}  // namespace

// An empty FieldResult means success. The empty first member of FieldError places the fault on the
// field itself rather than on something inside it. On failure out keeps its earlier value; [3, 4]
// reads as (3, 4, 0).
FieldResult FieldReader<Vec3>::Read(Vec3& out, const Json& v, LoadContext&) {
    if (!Numbers(v, 2, 3)) return FieldError{"", ExpectedNumbers(v, 2, 3, "a point [x, y] or [x, y, z]")};
    out = {At(v, 0), At(v, 1), v.size() > 2 ? At(v, 2) : 0.0f};
    return {};
}

FieldResult FieldReader<Vec2>::Read(Vec2& out, const Json& v, LoadContext&) {
    if (!Numbers(v, 2, 2)) return FieldError{"", ExpectedNumbers(v, 2, 2, "a pair [x, y]")};
    out = {At(v, 0), At(v, 1)};
    return {};
}

FieldResult FieldReader<Color>::Read(Color& out, const Json& v, LoadContext&) {
    if (!Numbers(v, 3, 4)) return FieldError{"", "a colour [r, g, b] or [r, g, b, a] from 0 to 1"};
    // Numbers let through values that are no colour, such as 255, so each channel, alpha included,
    // is held to 0 to 1 before out is written. A colour of three numbers becomes opaque.
    for (size_t i = 0; i < v.size(); ++i)
        if (At(v, i) < 0 || At(v, i) > 1) return FieldError{"", "a colour [r, g, b] or [r, g, b, a] from 0 to 1"};
    out = {At(v, 0), At(v, 1), At(v, 2), v.size() > 3 ? At(v, 3) : 1.0f};
    return {};
}

FieldResult FieldReader<SpriteId>::Read(SpriteId& out, const Json& v, LoadContext& ctx) {
    // An explicit null is valid and clears the field, which is different from a name that cannot
    // be found: that also leaves an empty id, but returns an error.
    if (v.is_null()) {
        out = {};
        return {};
    }
    if (!v.is_string()) return FieldError{"", "a sprite name (\"finger\" is sprites/finger.svg)"};
    std::string name = v.get<std::string>();
    std::string problem;
    out = ctx.GetWorld().Sprites().Find(name, &problem);
    // Find fills problem when it returns an empty id, and its words complete the sentence begun
    // here, so keep the two phrased to fit.
    if (!out) return FieldError{"", "a sprite, but " + problem};
    return {};
}

FieldResult FieldReader<SoundId>::Read(SoundId& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = {};
        return {};
    }
    if (!v.is_string()) return FieldError{"", "a sound name (\"click\" is sounds/click.wav, sounds/click.ogg or sounds/click.score)"};
    std::string name = v.get<std::string>();
    std::string problem;
    // Looking the clip up while the content loads means a missing or damaged file is reported
    // against this field, not when the sound is first played.
    out = ctx.GetWorld().Sounds().Find(name, &problem);
    if (!out) return FieldError{"", "a sound, but " + problem};
    return {};
}

FieldResult FieldReader<ObjectRef>::Read(ObjectRef& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return FieldError{"", "\"#id\" of an object in this file or \"@Name\" of a template"};
    std::string text = v.get<std::string>();
    auto r = ctx.Reference(text);
    if (!r) {
        // The prefix picks the message: "@Cat" names templates/Cat.json and the subfolders,
        // "#door" names the id door. Text with neither prefix, the empty string included, is
        // quoted back whole.
        if (!text.empty() && text[0] == '@')
            return FieldError{"", "a template, but there is no templates/" + text.substr(1) + ".json, nor a " +
                                      text.substr(1) + ".json in a subfolder of templates/"};
        if (!text.empty() && text[0] == '#') return FieldError{"", "an object of this file, but no object has id \"" + text.substr(1) + "\""};
        return FieldError{"", "\"#id\" of an object in this file or \"@Name\" of a template, got \"" + text + "\""};
    }
    out = *r;
    return {};
}

namespace {

// Reads one track of keys. With single set, a key is exactly [time, degrees] and the angle goes
// into z, so [0.5, 90] gives (0, 0, 90); otherwise a key has three or four numbers, and a missing
// z becomes 1, the neutral value for a scale.
FieldResult ReadKeys(std::vector<AnimationKey>& keys, const Json& v, bool single) {
    if (!v.is_array() || v.empty()) return FieldError{"", "a list of keys [time, x, y] (or [time, degrees])"};
    keys.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& k = v[i];
        size_t want = single ? 2 : 3;
        if (!Numbers(k, want, want + (single ? 0 : 1)))
            return FieldError{"[" + std::to_string(i) + "]", single ? "a key [time, degrees]" : "a key [time, x, y] or [time, x, y, z]"};
        AnimationKey key;
        key.time = At(k, 0);
        if (single)
            key.value = {0, 0, At(k, 1)};
        else
            key.value = {At(k, 1), At(k, 2), k.size() > 3 ? At(k, 3) : 1.0f};
        // Only a step back in time is refused; two keys may share the same time.
        if (!keys.empty() && key.time < keys.back().time) return FieldError{"[" + std::to_string(i) + "]", "keys in time order"};
        keys.push_back(key);
    }
    return {};
}

FieldResult ReadStates(Animator& a, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) return FieldError{"", "an object of named states {\"Wave\": {...}}"};
    // Reading replaces the whole list. After an error the states that were read before it stay in
    // the animator.
    a.states.clear();
    for (auto& [name, sj] : v.items()) {
        AnimationState s;
        s.name = name;
        if (!sj.is_object()) return FieldError{"." + name, "a state {\"duration\": 1, \"loop\": true, ...}"};
        for (auto& [key, value] : sj.items()) {
            FieldResult e;
            if (key == "duration") {
                e = FieldReader<float>::Read(s.duration, value, ctx);
            } else if (key == "loop") {
                e = FieldReader<bool>::Read(s.loop, value, ctx);
            } else if (key == "frames") {
                e = FieldReader<std::vector<SpriteId>>::Read(s.frames, value, ctx);
            } else if (key == "scale") {
                e = ReadKeys(s.scale, value, false);
            } else if (key == "offset") {
                e = ReadKeys(s.offset, value, false);
                // ReadKeys filled a missing z with 1, which would shift an offset, so it is set to
                // 0 here. The body runs only if a key was accepted, so value[0] exists even when
                // ReadKeys returned an error.
                for (auto& k : s.offset)
                    if (value[0].size() < 4) k.value.z = 0;
            } else if (key == "rotation") {
                e = ReadKeys(s.rotation, value, true);
            } else {
                // An unknown key is an error, so a misspelt one is not silently ignored.
                return FieldError{"." + name + "." + key, "one of duration, loop, frames, scale, offset, rotation"};
            }
            // Puts the path together from the outside in: if the second scale key of Wave is bad,
            // ReadKeys reports "[1]" and this makes it ".Wave.scale[1]".
            if (e) return FieldError{"." + name + "." + key + e->where, e->expected};
        }
        // Checked after the loop so that a state without a duration key has its default judged
        // too.
        if (s.duration <= 0) return FieldError{"." + name + ".duration", "a duration above 0 seconds"};
        a.states.push_back(std::move(s));
    }
    return {};
}

}  // namespace

// The strings are the names content uses, and Button looks components up by them, so changing one
// breaks existing content while renaming a C++ member does not. Limits in the check messages are
// written out by hand and must follow the constants above.
void RegisterEngineComponents(ComponentRegistry& r) {
    r.Add<SpriteRenderer>("Sprite")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("visible", &SpriteRenderer::visible)
        .Field("color", &SpriteRenderer::color)
        .Field("order", &SpriteRenderer::sortingOrder);
    r.Add<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::size)
        .Field("offset", &BoxCollider::offset)
        .Field("enabled", &BoxCollider::enabled)
        .Check([](const BoxCollider& b, ContentCheck& check) {
            if (!ColliderSide(b.size.x) || !ColliderSide(b.size.y))
                check.Fail("size", "a width and height from 0.001 to 100 units");
        });
    r.Add<CircleCollider>("CircleCollider")
        .Field("radius", &CircleCollider::radius)
        .Field("offset", &CircleCollider::offset)
        .Field("enabled", &CircleCollider::enabled)
        .Check([](const CircleCollider& c, ContentCheck& check) {
            // The side limits apply to the radius itself, so a circle may be up to 200 units
            // across.
            if (!ColliderSide(c.radius)) check.Fail("radius", "a radius from 0.001 to 100 units");
        });
    r.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnStart", &AudioSource::playOnStart);
    r.Add<Animator>("Animator")
        .Field("enabled", &Animator::enabled)
        .Field("state", &Animator::state)
        .Custom("states", ReadStates)
        .Check([](const Animator& a, ContentCheck& check) {
            // An animator may name no state; a name that is given must match one in the list
            // exactly.
            if (a.state.empty()) return;
            for (auto& s : a.states)
                if (s.name == a.state) return;
            check.Fail("state", "the name of one of its states");
        });
    r.Add<ParticleEffect>("Particles")
        .Field("sprite", &ParticleEffect::sprite)
        .Field("count", &ParticleEffect::count)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("speed", &ParticleEffect::speed)
        .Field("size", &ParticleEffect::size)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("spread", &ParticleEffect::spread)
        .Field("direction", &ParticleEffect::direction)
        .Field("colors", &ParticleEffect::colors)
        .Field("order", &ParticleEffect::sortingOrder)
        .Check([](const ParticleEffect& p, ContentCheck& check) {
            if (p.count < 0 || p.count > MaxParticles) check.Fail("count", "from 0 to 10000 particles in a burst");
        });
    r.Add<Drift>("Drift")
        .Field("velocity", &Drift::velocity)
        .Field("swayAmplitude", &Drift::swayAmplitude)
        .Field("swayPeriod", &Drift::swayPeriod);
    r.Add<UiImage>("Image")
        .Field("sprite", &UiImage::sprite)
        .Field("size", &UiImage::size)
        .Field("color", &UiImage::color)
        .Field("visible", &UiImage::visible)
        .Check([](const UiImage& image, ContentCheck& check) {
            // Stated as the allowed range and then negated, so a NaN side fails as well. A side of
            // 0 is accepted, unlike for a collider.
            if (!(image.size.x >= 0 && image.size.y >= 0 && image.size.x <= MaxImageSide && image.size.y <= MaxImageSide))
                check.Fail("size", "a width and height from 0 to 7680 canvas pixels");
        });
    r.Add<UiButton>("Button")
        .Field("target", &UiButton::target)
        .Field("component", &UiButton::component)
        .Field("method", &UiButton::method)
        .Check([](const UiButton& b, ContentCheck& check) {
            // Each test depends on the one before: the method is looked up on the type just found,
            // and the target's components are compared with that type. Only the first failure is
            // reported.
            const ComponentType* type = check.world.Registry().Find(b.component);
            if (!type) return check.Fail("component", "a known component type");
            if (!type->HasMethod(b.method)) return check.Fail("method", "a method of " + b.component + " that buttons may call");
            if (!b.target) return check.Fail("target", "\"#id\" of the object that carries " + b.component);
            // Empty entries in the component list are skipped; one component of the named type is
            // enough.
            for (auto& c : b.target->Components())
                if (c && type->Is(*c)) return;
            check.Fail("target", "an object that carries " + b.component);
        });
}

}  // namespace lh
