#pragma once
// Draws a DrawList with an SDL renderer: world items through the camera, user-interface items from the
// 1920 x 1080 canvas scaled to the screen height.

#include <SDL_render.h>

#include "Platform.h"
#include "SpriteTextures.h"

namespace lh {

class SdlPainter {
public:
    // `renderer` may be null until Attach; until then the painter can only prefetch.
    SdlPainter(SDL_Renderer* renderer, const SpriteStore& sprites, const AssetSource& assets);

    void Attach(SDL_Renderer* renderer);
    // Starts rasterising the pictures a Draw of this list at width x height px will need; with
    // `preview`, big ones may first be drawn from a quick half-size picture (see Refining).
    void Prefetch(const DrawList& list, int width, int height, bool preview);
    // True when the last Draw showed a preview: draw again, even unchanged, until it is sharp.
    bool Refining() const { return textures.Refining(); }
    // Clears to the list's colour and draws its items back to front on a target of width x height px.
    void Draw(const DrawList& list, int width, int height);
    SpriteTextures& Textures() { return textures; }

private:
    // Where an item lands on a width x height px target: centre and shown size in px.
    struct Placement {
        float x, y, width, height;
    };
    // False when the item would not show (too small, not a number, or off the target).
    static bool Place(const DrawItem& item, const DrawList& list, float width, float height, Placement& out);

    SDL_Renderer* renderer;
    SpriteTextures textures;
};

}  // namespace lh
