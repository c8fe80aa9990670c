#pragma once
// Something the frame draws: sprites, particles and user-interface images.

#include <vector>

#include "Platform.h"

namespace lh {

class World;

class Drawable {
public:
    virtual ~Drawable() = default;
    // Appends this frame's pictures; nothing when hidden.
    virtual void AppendDrawItems(const World& world, std::vector<DrawItem>& out) const = 0;
    virtual int SortingOrder() const { return 0; }
    virtual bool ScreenSpace() const { return false; }
    virtual const Component& AsComponent() const = 0;
};

}  // namespace lh
