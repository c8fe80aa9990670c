#pragma once
// A sticker on a level-select button whose level has been won in this run: a star at the button's top
// right corner. It sits on the button's own object and follows it wherever the button is laid out; a
// level won since the button was last shown gets its sticker with a little pop.

#include <string>

#include "Component.h"
#include "Drawable.h"

namespace lh {

class WonSticker : public Component, public Drawable {
public:
    SpriteId Sticker;
    Vec2 size{100, 100};   // canvas pixels
    Vec2 offset{95, 95};   // of its centre from the button's centre, canvas pixels

    // Start step: reads whether the button's level is won, and whether it is newly won.
    void OnStart() override;
    void AppendDrawItems(const World& world, std::vector<DrawItem>& out) const override;
    bool ScreenSpace() const override { return true; }
    const Component& AsComponent() const override { return *this; }

private:
    bool won = false;
    bool popping = false;
    double shownAt = 0;
};

}  // namespace lh
