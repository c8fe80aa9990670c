#pragma once
// Draws a DrawList with an SDL renderer: world items through the camera, user-interface items from the
// 1920 x 1080 canvas scaled to the screen height. What stayed the same since the last frame at the back
// of the list (a background, a level under the dark veil of the victory show) is drawn once into a
// picture of the screen's size and copied from there while it stays, mended where a picture under it
// changed (the fish that pulse under the veil), so a frame costs what changed.

#include <SDL_render.h>

#include <vector>

#include "Platform.h"
#include "SpriteTextures.h"

namespace lh {

class SdlPainter {
public:
    // `renderer` may be null until Attach; until then the painter can only prefetch.
    SdlPainter(SDL_Renderer* renderer, const SpriteStore& sprites, const AssetSource& assets);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void Attach(SDL_Renderer* renderer);
    // The pixel format of what the renderer draws on, when it draws on a surface rather than a window
    // (a window's own format is found without it). Copies in this format are plain copies, and solid
    // pictures are kept in it when it has no alpha.
    void SetTargetFormat(Uint32 format);
    // Starts rasterising the pictures a Draw of this list at width x height px will need; with
    // `preview`, big ones may first be drawn from a quick half-size picture (see Refining).
    // Only the items [from, to) of the list, so that a long list can be prefetched a slice at a time.
    void Prefetch(const DrawList& list, int width, int height, bool preview, size_t from = 0,
                  size_t to = static_cast<size_t>(-1));
    // True when the last Draw showed a preview: draw again, even unchanged, until it is sharp.
    bool Refining() const { return textures.Refining(); }
    // True when `next` would show on a width x height px target as `shown` did: the same lists, except
    // for pictures turned so little further that no point of them moved by a pixel (the points as far
    // out as `textures` knows the pictures reach; without it, their corners).
    static bool LooksSame(const DrawList& shown, const DrawList& next, int width, int height,
                          const SpriteTextures* textures = nullptr);
    // Clears to the list's colour and draws its items back to front on a target of width x height px.
    void Draw(const DrawList& list, int width, int height);
    // Draws the list as Draw does, on a target that still shows the last frame drawn, but only where it
    // differs from that frame: the rectangles that items covered in either, each drawn whole from the
    // layer up. `whole` (the target lost its picture) draws everything. `changed` gets the rectangles
    // drawn: none when nothing changed, the whole target when everything was drawn.
    void DrawChanged(const DrawList& list, int width, int height, bool whole, std::vector<SDL_Rect>& changed);
    // The picture the renderer draws on when that is a surface of this painter's target size (the window's
    // own, in software), or null. Changed rectangles over the layer are then drawn on it straight: the
    // layer's rows copied, see-through pictures (the show's bubbles) blended from premultiplied copies
    // (PremultipliedBlend), the same pixels as through the renderer at a fraction of its cost. Set before
    // each draw: a window's surface changes with its size.
    void DrawDirectlyOn(SDL_Surface* target) { direct = target; }
    // How many changed rectangles were drawn on that picture so far, and how many mends of the layer
    // were drawn in its mirror alone.
    uint64_t DrawnDirectly() const { return drawnDirectly; }
    uint64_t MendedInMirror() const { return mendedInMirror; }
    SpriteTextures& Textures() { return textures; }
    // Whether turned pictures come from the picture cache (the default on SDL's software renderer, which
    // otherwise turns the whole picture anew on every copy) or are turned by the renderer as they are drawn.
    void TurnFromCache(bool cached) { turnFromCache = cached; }
    // Whether see-through pictures with a colour or alpha of their own are drawn from tinted copies (the
    // default on SDL's software renderer, which otherwise blends them through its slowest path).
    void TintFromCache(bool cached) { tintFromCache = cached; }
    // Whether see-through pictures shown at a size other than their raster's are copied from stretched
    // copies kept at that size (the default on SDL's software renderer, which otherwise stretches them
    // anew on every copy) or stretched by the renderer as they are drawn.
    void StretchFromCache(bool cached) { stretchFromCache = cached; }

private:
    // Where an item lands on a width x height px target: centre and shown size in px.
    struct Placement {
        float x, y, width, height;
    };
    // False when the item would not show (too small, not a number, or off the target).
    static bool Place(const DrawItem& item, const DrawList& list, float width, float height, Placement& out);
    // Calls `ask(sprite, placement, shows)` for each item [from, to) of the list that lands on a width x
    // height target.
    template <class Asking>
    void Ask(const DrawList& list, size_t from, size_t to, int width, int height, Asking ask);
    // The part of an item's picture that lands on a width x height px target: all of a turned or
    // mirrored one.
    static SpriteTextures::Area Shows(const DrawItem& item, const Placement& place, float width, float height);
    // A picture as it was asked for: sprite, shown size in px and the part that shows.
    struct Shown {
        SpriteId sprite;
        float width, height;
        SpriteTextures::Area shows;
    };
    // Items [from, to) of the list, on the clear colour when `clear`; pictures under an opaque one that
    // covers the whole target are left out, and so is the clear. With `within`, only the items that reach
    // into that rectangle (the clip rectangle set for it) are drawn.
    void DrawItems(const DrawList& list, size_t from, size_t to, bool clear, int width, int height,
                   const SDL_Rect* within = nullptr);
    // Draws a picture turned by `angle` degrees (the game's sense) from the cache of turned pictures, at
    // the spot `at` of the upright picture; false when it cannot come from there.
    bool DrawTurned(SpriteId sprite, const SpriteTextures::Picture& picture, const SDL_FRect& at, float angle,
                    SDL_RendererFlip flip);
    // Where a picture Get gave for an item goes on the target: the part of it its texture holds.
    static SDL_FRect PartAt(const Placement& place, const SpriteTextures::Picture& picture);
    // True when the item is a see-through picture (upright, with no colour of its own) copied as it is or
    // from a stretched copy onto the whole pixels of `to`: stretched when `to` is not the raster's size
    // (and the picture is whole), else copied as it is (or the part of it the texture holds).
    // With `solidToo`, a solid picture passes as well, as a see-through one would.
    bool CopiedTo(const DrawItem& item, const Placement& place, const SpriteTextures::Picture& picture, SDL_Rect& to,
                  bool solidToo = false) const;
    // A premultiplied picture and where it goes; a solid one is copied.
    struct Blending {
        const Uint32* pixels;
        SDL_Rect to;
        bool solid = false;
    };
    // The premultiplied pixels of an item's picture, which blend as the renderer blends it, and where they
    // go; null when it is not drawn as a copy of a see-through picture (see CopiedTo) or of a solid one
    // at its own size.
    const Uint32* Premultiplied(const DrawItem& item, const Placement& place, const SpriteTextures::Picture& picture,
                                SDL_Rect& to);
    // Copies the layer's rows within `r` from its mirror to `direct`, but for the rectangle `except`.
    void RestoreFromLayer(const SDL_Rect& r, const SDL_Rect* except);
    // Draws the layer's first `count` items anew within `r` in the mirror alone, from the clear colour up,
    // leaving the layer stale; false, having drawn nothing, when one of them cannot come from a
    // premultiplied picture.
    bool MendMirror(const DrawList& list, size_t count, const SDL_Rect& r, int width, int height);
    // Brings a stale layer up to its mirror.
    void SyncLayer();
    // Blends what of `b` lies within `r` into `target` (rows `pitch` px apart).
    static void Blend(const Blending& b, const SDL_Rect& r, Uint32* target, int pitch);
    // True when `direct` can take the layer's rows and the blends on a width x height target.
    bool CanDrawDirectly(int width, int height) const;
    // Copies the layer's pixels within `area` (all of it when null) to layerPixels, the layer being the
    // render target; forgets them when they cannot be read.
    void MirrorLayer(const SDL_Rect* area);
    // Draws the changed rectangle `r` on `direct` (see DrawDirectlyOn) from the layer, which holds the
    // list's first `held` items, up: the layer's rows and the see-through pictures straight, anything else
    // through the renderer in its turn.
    void DrawDirectly(const DrawList& list, size_t held, const SDL_Rect& r, int width, int height);
    // The px of a width x height target an item may cover (false when none), with a pixel to spare round
    // it for filtering and rounding; a turned one only as far out as its picture reaches.
    bool Covers(const DrawItem& item, const DrawList& list, int width, int height, SDL_Rect& out) const;
    // The rectangles where `list` differs from the last frame, merged; false when that is most of the
    // target, or not known (another view or size, a preview shown): draw everything.
    bool Changes(const DrawList& list, int width, int height, std::vector<SDL_Rect>& rects) const;
    void DrawFrame(const DrawList& list, int width, int height, const std::vector<SDL_Rect>* only);
    // How many items at the back of `list` the layer should hold: up to a picture that stayed since the
    // last frame, when the still pictures it reaches over are worth more than the changed ones.
    size_t LayerTop(const DrawList& list, int width, int height) const;
    // Brings the layer up to `list`'s first layerItems.size() items by drawing anew where they differ
    // (`mended` set when it drew); false when that would cost about as much as drawing it all.
    bool MendLayer(const DrawList& list, int width, int height, bool& mended);
    // The pictures of the layer's items, for keeping them in the picture cache.
    void NoteLayerPictures(const DrawList& list, int width, int height);
    // The layer for a width x height px target, made when missing or of another size; false when the
    // renderer cannot draw into a texture.
    bool MakeLayer(int width, int height);
    void DropLayer();
    // The format the target is in (given, or the window's), and the one solid pictures are kept in.
    void UpdateFormat();
    // `format` when the renderer makes textures in it, else the first one it makes; unknown without one.
    Uint32 TextureFormatFor(Uint32 format) const;

    SDL_Renderer* renderer;
    SpriteTextures textures;
    Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN;  // as given
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;        // as found
    bool turnFromCache = false;
    bool tintFromCache = false;  // see-through pictures with a colour of their own drawn from tinted copies
    bool stretchFromCache = false;  // see-through pictures shown at another size drawn from stretched copies
    // The items [0, layerItems.size()) of the last frames, drawn on the clear colour, as `layer` holds them;
    // the view (camera and clear) they were drawn with is layerItems' own.
    SDL_Texture* layer = nullptr;
    int layerWidth = 0, layerHeight = 0;
    bool layerFailed = false;
    DrawList layerItems;
    // The pictures the layer was drawn from: still shown, so the picture cache keeps them while it is.
    std::vector<Shown> layerPictures;
    std::vector<SDL_Rect> mends;  // where the layer is mended this frame (scratch)
    SDL_Surface* direct = nullptr;
    // The layer's pixels, rows packed, kept as it is drawn and mended while pictures are drawn on `direct`.
    std::vector<Uint32> layerPixels;
    bool layerMirrored = false;
    // The mirror holds mends the layer lacks (they were drawn in the mirror alone).
    bool layerStale = false;
    uint64_t drawnDirectly = 0, mendedInMirror = 0;
    std::vector<Blending> blends;  // the pictures a mend draws into the mirror (scratch)
    DrawList last;  // the list the last Draw drew, to see what stayed
    int lastWidth = 0, lastHeight = 0;
    bool lastRefining = true;  // the last frame showed a preview: it is drawn whole again
};

}  // namespace lh
