/*
 * Draws canvas images and makes buttons clickable. A button has no rectangle of its own: Contains
 * uses that of the UiImage on the same object, and Click looks up the bound component by type name
 * on the target object, then calls the method by name.
 */
#include "UiImage.h"

#include <cmath>

#include "Registry.h"
#include "SceneObject.h"
#include "UiButton.h"
#include "World.h"

namespace lh {

Vec2 UiImage::Center() const {
    Vec3 p = Object().Position();
    return {p.x, p.y};
}

Vec2 UiImage::ShownSize() const {
    Vec3 s = Object().WorldScale();
    // A mirrored object has a negative scale; the absolute value keeps the size positive, which
    // the half-size comparison in UiButton::Contains relies on.
    return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

void UiImage::AppendDrawItems(const World&, std::vector<DrawItem>& out) const {
    if (!visible || !sprite || color.a <= 0) return;
    out.push_back({sprite, Center(), ShownSize(), Object().Rotation().ScreenAngle(), color, true});
}

bool UiButton::Contains(Vec2 p) const {
    auto* image = Object().Get<UiImage>();
    if (!image) return false;
    Vec2 c = image->Center(), s = image->ShownSize();
    return std::abs(p.x - c.x) <= s.x * 0.5f && std::abs(p.y - c.y) <= s.y * 0.5f;
}

void UiButton::Click() {
    SceneObject* o = target.Get();
    const ComponentType* type = GetWorld().Registry().Find(component);
    if (!o || !type) {
        GetWorld().Log("button " + Object().Name() + " has lost its target");
        return;
    }
    for (auto& c : o->Components()) {
        if (c && !c->Removed() && type->Is(*c)) {
            type->CallMethod(*c, method);
            return;
        }
    }
    GetWorld().Log("button " + Object().Name() + " has lost its target");
}

}  // namespace lh
