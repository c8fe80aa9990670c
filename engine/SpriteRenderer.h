#pragma once
// Draws one sprite at its object's placement; the picture's size in px / 100 gives world units.

#include "Component.h"
#include "Drawable.h"

namespace lh {

class SpriteRenderer : public Component, public Drawable {
public:
    SpriteId sprite;
    bool visible = true;  // the drawing switch: off hides the sprite, the object stays active
    Color color;
    int sortingOrder = 0;

    void AppendDrawItems(const World& world, std::vector<DrawItem>& out) const override;
    int SortingOrder() const override { return sortingOrder; }
    const Component& AsComponent() const override { return *this; }
};

}  // namespace lh
