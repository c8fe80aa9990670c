#pragma once
// A picture on the screen-space canvas (1920 x 1080 layout scaled to the screen height). The object's
// position is in canvas pixels from the screen's centre, y up.

#include "Component.h"
#include "Drawable.h"

namespace lh {

class UiImage : public Component, public Drawable {
public:
    SpriteId sprite;
    Vec2 size{100, 100};  // canvas pixels at scale 1
    Color color;
    bool visible = true;

    void AppendDrawItems(const World& world, std::vector<DrawItem>& out) const override;
    bool ScreenSpace() const override { return true; }
    const Component& AsComponent() const override { return *this; }
    // The rectangle it covers, in canvas pixels: centre and full size.
    Vec2 Center() const;
    Vec2 ShownSize() const;
};

}  // namespace lh
