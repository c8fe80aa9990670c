#pragma once
// Sprite pictures as textures of one renderer, rasterised from their SVG at the size they are shown.
// A picture is first rasterised at exactly its shown size (sharpest, and drawn without any scaling).
// Sizes are grouped in steps of 1.25x on each axis: within a step the picture is reused (rasterised once
// more at the step's top size when it is shown bigger than its raster), so it stays sharp from a phone to
// a 4K screen while an animated scale rasterises only when it crosses a step. A big picture that shows
// only in part (a background bigger than the screen) is made and kept only where it shows.

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Assets.h"
#include "SvgRasteriser.h"

namespace lh {

// The part of a picture that shows, in fractions of its width and height from its top left corner.
struct PictureArea {
    float left = 0, top = 0, right = 1, bottom = 1;
};

class SpriteTextures {
public:
    static constexpr float StepFactor = 1.25f;
    // The longest side a picture is rasterised at; anything shown bigger is stretched from this.
    static constexpr int MaxSide = 4096;

    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // px of the raster
        bool opaque = false;        // every pixel of the texture fully covered: it may be copied without blending
        // The px of the raster the texture holds: all of it, or for a big picture partly off the screen,
        // the part that shows there.
        SDL_Rect part{0, 0, 0, 0};
    };
    using Area = PictureArea;
    // The px of a width x height px raster to make for an area that shows: a big picture (a background
    // bigger than the screen) is made only where it shows, with a pixel to spare round it; any other,
    // whole.
    static SDL_Rect PartFor(const Area& shows, int width, int height);

    // Textures for `renderer` (which may come later, through Attach), pictures found through `sprites`
    // and read from `assets`. Textures no frame has used lately are freed once they take more than
    // `budgetBytes`.
    SpriteTextures(SDL_Renderer* renderer, const SpriteStore& sprites, const AssetSource& assets,
                   size_t budgetBytes = 16u << 20);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The renderer the textures are made for, when it did not exist yet at construction.
    void Attach(SDL_Renderer* renderer);
    // Starts rasterising, on other cores, the picture Get will want for that size (the first frame's
    // pictures, while the window opens). Needs no renderer. With `preview`, a big picture also gets a
    // quick one at half the size, which Get hands out until the sharp one is ready.
    void Prefetch(SpriteId sprite, float shownWidth, float shownHeight, bool preview, const Area& shows = {});
    // Starts rasterising, on other cores, a small picture that a frame about to be drawn will Get and that
    // is not made yet, so that a frame with several new pictures waits for them side by side rather than
    // one after the other. Get then waits for it as for a prefetch; but where pictures are not waited
    // for (see WaitForPictures) and another size of it is made already (eight pictures that grow a step
    // every few frames), frames draw that size until it is ready, and Refining holds meanwhile.
    void Expect(SpriteId sprite, float shownWidth, float shownHeight, const Area& shows = {});
    // True when the last frame showed a preview in place of a picture: frames should go on being drawn,
    // even unchanged, until the sharp picture is shown.
    bool Refining() const { return previewInLastFrame; }
    // True once every picture prefetched without a preview is rasterised, so a Get of it will not wait.
    bool PrefetchReady() const;
    // Rasterises a waiting part of the prefetched pictures on this thread: false when none is waiting.
    bool HelpRasterise() { return rasteriser.HelpOnce(); }
    // Makes the texture of one prefetched picture that is rasterised (one that no preview stands in for),
    // so that the frame that shows it does not make them all at once: false when none is ready.
    bool AdoptReady();
    // Waits until a picture being rasterised is made, for at most `seconds`; at once when all that were
    // prefetched are.
    void AwaitRasterised(double seconds);
    // Whether Get may wait for a big picture no prefetch asked for (yes by default). A window says no:
    // such a picture is then made on other cores while frames go on without it (or with another size of
    // it), and Refining holds until it is shown.
    void WaitForPictures(bool wait) { waitForPictures = wait; }
    // Pictures are read from `cache` when it holds them and kept there once rasterised (see RasterCache);
    // it must outlive these textures.
    void UseDiskCache(RasterCache* cache) { rasteriser.UseCache(cache); }
    // Frees the pictures no prefetch has asked for since the last frame was drawn. Called once the next
    // scene's pictures are prefetched, it frees those of the scene that is gone but the ones they share.
    void FreeUnused();
    // FreeUnused in slices: marks those pictures as unused, and FreeOneUnused frees one of them (false
    // when none is left), so that a switch frees the last scene's pictures while it waits for the next
    // scene's, a few at a time. A picture a frame asks for again in between is kept.
    void RetireUnused();
    bool FreeOneUnused();
    // The sprite rasterised at least at `shownWidth` x `shownHeight` px (both rounded), holding at least
    // the area that `shows`, or an empty picture when it cannot be drawn or there is no renderer yet.
    // Valid until the next EndFrame. A picture asked for with an area its part lacks (it moved, or shows
    // twice) is made whole from then on.
    Picture Get(SpriteId sprite, float shownWidth, float shownHeight, const Area& shows = {});
    // A picture Get gave, turned by `degrees` clockwise and flipped by `flip` as the renderer itself
    // turns it (SDL_RenderCopyEx on the picture's own size), made once and kept like the pictures
    // themselves: a turn the picture had before (a spin's angles come round again, or the picture stays
    // while others move) is then a plain copy. `box` is where the turned picture lies from the top left
    // corner of the upright one; the texture holds it from its own top left corner, and may be bigger. Valid until the next EndFrame; empty when the renderer cannot draw into
    // a texture.
    struct Turned {
        SDL_Texture* texture = nullptr;
        SDL_Rect box{0, 0, 0, 0};
    };
    Turned GetTurned(SpriteId sprite, const Picture& upright, double degrees, SDL_RendererFlip flip);
    // How far from its centre the sprite's picture reaches, as a share of half its diagonal: what turning
    // it can cover (a round picture reaches less far than its corners). 1 until it was drawn turned from
    // here.
    float TurnReach(SpriteId sprite) const;
    // A picture Get gave (whole, not turned) with a colour and alpha multiplied into its pixels, to be
    // drawn with plain blending: SDL's software renderer blends a picture with a colour or alpha of its
    // own pixel by pixel through its slowest path (the hint finger's shadow cost more than the rest of its
    // frame). Kept like the turned pictures; valid until the next EndFrame; null when it cannot be made.
    SDL_Texture* GetTinted(SpriteId sprite, const Picture& picture, SDL_Color tint);
    // A see-through picture Get gave (whole) stretched to `width` x `height` px as the software renderer
    // stretches it when it is copied at that size, to be copied unstretched: the renderer would stretch
    // it anew into a scratch picture on every copy (each of the show's bubbles, every frame, as its size
    // lies inside a size step). Kept within a small budget of their own, apart from the pictures', so a
    // frame whose pictures fill that budget does not throw them away; valid until the next EndFrame;
    // null when it cannot be made, and at the picture's own size.
    SDL_Texture* GetStretched(SpriteId sprite, const Picture& picture, int width, int height);
    // The same stretched picture's pixels with their colours multiplied by alpha (PremultipliedBlend),
    // width x height px in rows packed, for blending it straight into the window's picture; made and kept
    // with the stretched picture (at the picture's own size, its own pixels, with no stretched texture);
    // valid until the next EndFrame; null when it cannot be made.
    const Uint32* GetStretchedPremultiplied(SpriteId sprite, const Picture& picture, int width, int height);
    // How many turned pictures, tinted ones and stretched ones were made so far.
    uint64_t TurnedMade() const { return turnedMade; }
    uint64_t TintedMade() const { return tintedMade; }
    uint64_t StretchedMade() const { return stretchedMade; }
    // Ends a frame: frees the least recently used textures beyond the budget.
    void EndFrame();
    void SetBudget(size_t budgetBytes) { budget = budgetBytes; }
    // Pictures rasterised from now on that cover every pixel are kept in `format` (one without alpha,
    // the screen's own), where copying one onto the screen is a plain copy of its rows and fading one
    // is a cheap blend; SDL_PIXELFORMAT_UNKNOWN keeps them as they are rasterised.
    void SetOpaqueFormat(Uint32 format) { opaqueFormat = format; }

    // The size step for showing `natural` px at `shown` px: the first scale StepFactor^step that is at
    // least shown / natural.
    static int StepFor(float natural, float shown);
    // The px a side of `natural` px has at the top of a step, capped at `maxSide`.
    static int StepTop(float natural, int step, int maxSide = MaxSide);

    size_t Bytes() const { return bytes; }
    size_t Count() const { return textures.size(); }
    // How many times a picture was rasterised so far.
    uint64_t Rasterised() const { return rasterised; }

private:
    struct Entry {
        Picture picture;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    // A turned picture: its texture in `entry`, kept under the upright texture it was made from, the angle
    // in steps of TurnStep and the flip.
    struct TurnedEntry {
        Entry entry;
        SDL_Rect box{0, 0, 0, 0};
        bool turnedHere = false;  // turned by TurnLikeTheRenderer into a texture that may be turned into again
    };
    // A texture a turned picture no longer needs, kept for the next turn that fits in it.
    struct Spare {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    struct TurnKey {
        const SDL_Texture* upright;
        long long angle;
        int flip;
        Uint32 tint = NoTint;  // a tinted picture's colour and alpha (RGBA), kept with the turned ones
        bool operator==(const TurnKey&) const = default;
    };
    static constexpr Uint32 NoTint = 0xFFFFFFFF;
    struct TurnKeyHash {
        size_t operator()(const TurnKey& k) const {
            return std::hash<const void*>()(k.upright) ^ (std::hash<long long>()(k.angle) * 31u) ^
                   static_cast<size_t>(k.flip) ^ (std::hash<Uint32>()(k.tint) * 131u);
        }
    };
    // Frees the turned and stretched pictures made from `texture` (about to be destroyed), and its pixels.
    void ForgetTurnsOf(const SDL_Texture* texture);
    // Frees the copy of `texture`'s pixels that UprightPixels made.
    void ForgetUpright(const SDL_Texture* texture);
    struct StretchKey {
        const SDL_Texture* upright;
        int width, height;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        size_t operator()(const StretchKey& k) const {
            return std::hash<const void*>()(k.upright) ^ (static_cast<size_t>(k.width) * 131u) ^
                   (static_cast<size_t>(k.height) * 65599u);
        }
    };
    struct StretchedEntry {
        SDL_Texture* texture = nullptr;
        std::vector<Uint32> premultiplied;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    // The stretched picture GetStretched gives, made when missing; null when it cannot be made.
    StretchedEntry* Stretched(SpriteId sprite, const Picture& picture, int width, int height);
    // Frees the stretched pictures no frame used lately beyond their own budget, the oldest first.
    void TrimStretched();
    // The pixels of an upright picture, copied once for turning it, and which of its blocks of
    // ClearBlock x ClearBlock px (with the row and column after them) are all clear.
    struct Upright {
        SDL_Surface* pixels = nullptr;
        int blocksX = 0;
        std::vector<Uint8> clear;  // 1 for a clear block, row by row
    };
    // The upright copy of a picture's texture: null when it cannot be made.
    const Upright* UprightPixels(SpriteId sprite, const Picture& upright);
    // The box the picture turned clockwise by `angle` degrees covers as the software renderer turns it,
    // from the top left corner of the upright one.
    static SDL_Rect TurnedBox(int width, int height, double angle);
    // Turns the picture clockwise by `angle` degrees as the software renderer turns it, into the
    // pixels (ARGB8888, every one written) of `box`, the TurnedBox of that angle.
    static void TurnLikeTheRenderer(const Upright& src, double angle, const SDL_Rect& box, void* pixels, int pitch);
    Turned Keep(const TurnKey& key, SDL_Texture* texture, SDL_Rect box, bool turnedHere);
    // A texture for TurnLikeTheRenderer to turn into, at least width x height px: a spare, or a new one.
    SDL_Texture* TurnInto(int width, int height);
    // Frees a turned picture no frame needs now; its texture becomes a spare while there is room.
    void DropTurn(TurnedEntry& turn);
    void FreeSpares();
    // The raster a sprite shown at some size calls for: its size and the step it is kept under.
    struct Plan {
        int width = 0, height = 0;
        uint64_t key = 0;
        int stepX = 0, stepY = 0;
        Area shows;
    };
    static uint64_t Key(SpriteId sprite, int stepX, int stepY) {
        return (static_cast<uint64_t>(sprite.value) << 32) | (static_cast<uint64_t>(stepX + 0x8000) << 16) |
               static_cast<uint64_t>(stepY + 0x8000);
    }
    // A picture made at exactly the plan's size, kept with the stepped ones: its sides take the places of
    // the steps, which lie far from any side a picture may have (steps are kept near 0x8000).
    static uint64_t ExactKey(const Plan& plan) {
        static_assert(MaxSide < 0x8000 - 64);
        return (plan.key & 0xFFFFFFFF00000000u) | (static_cast<uint64_t>(plan.width) << 16) |
               static_cast<uint64_t>(plan.height);
    }
    bool MakePlan(SpriteId sprite, float shownWidth, float shownHeight, const Area& shows, Plan& plan) const;
    // The picture made at exactly the plan's size (see Settle), or an empty one.
    Picture Exact(const Plan& plan);
    // Notes that a frame drew the plan's picture from a bigger raster; once it has drawn it so at that size
    // for SettledFrames frames in a row, it starts making it at that size on other cores (true).
    bool Settle(SpriteId sprite, const Plan& plan);
    // The picture of the plan from the rasters kept by size steps (made or grown when needed).
    Picture FromSteps(SpriteId sprite, const Plan& plan);
    // A picture already made up to ReuseSteps sharper than the plan's that Get takes in its place, or null.
    Entry* Sharper(SpriteId sprite, const Plan& plan);
    int CappedStep(float natural, float shown) const;
    SDL_Surface* RasteriseNow(SpriteId sprite, int width, int height, SDL_Rect part);
    bool Rasterise(SpriteId sprite, int width, int height, const Area& shows, Entry& entry);
    // Makes the texture of a rasterised `part` of a width x height picture (and frees the surface); false
    // when there is none.
    bool Adopt(SpriteId sprite, SDL_Surface* surface, int width, int height, SDL_Rect part, Entry& entry);
    // Whether the picture's part holds all of the area that shows.
    static bool Holds(const Picture& picture, const Area& shows);
    // Makes a texture of a prefetched picture that is ready (waiting for it unless a preview can stand
    // in, or it is one that Get does not wait for). What stands in, if anything does; nothing when the
    // texture is made, or there was no such picture.
    std::optional<Picture> CollectPrefetched(SpriteId sprite, const Plan& plan);
    // Another size of the sprite already made (the biggest), or an empty picture.
    Picture StandIn(SpriteId sprite);
    // Whether some size of the sprite is made.
    bool HasSize(SpriteId sprite) const;
    // Makes the texture of the prefetched picture of `key` (waiting for it) in place of its preview.
    void Finish(uint64_t key);
    void Free(Entry& entry);
    const std::string* Svg(SpriteId sprite);

    SDL_Renderer* renderer;
    const SpriteStore& sprites;
    const AssetSource& assets;
    size_t budget;
    size_t bytes = 0;
    uint64_t frame = 1;
    // Pictures last used before this frame are unused and freed one at a time (0: none is).
    uint64_t retiredBefore = 0;
    uint64_t rasterised = 0, rasterisedAtLastTrim = 0;
    int maxSide = MaxSide;
    // What the renderer's textures hold without converting; before it is known, what most renderers take.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    Uint32 opaqueFormat = SDL_PIXELFORMAT_UNKNOWN;
    std::unordered_map<uint64_t, Entry> textures;
    // Sizes drawn from a bigger raster, by their ExactKey: the frame that last asked for one, and for how
    // many frames in a row it was asked for.
    struct Settling {
        uint64_t askedIn = 0;
        int frames = 0;
    };
    std::unordered_map<uint64_t, Settling> settling;
    std::unordered_map<TurnKey, TurnedEntry, TurnKeyHash> turned;
    std::unordered_map<const SDL_Texture*, Upright> uprights;  // pixels of pictures drawn turned
    uint64_t turnedMade = 0, tintedMade = 0, stretchedMade = 0;
    std::unordered_map<StretchKey, StretchedEntry, StretchKeyHash> stretched;
    size_t stretchedBytes = 0;  // counted apart from `bytes`, against their own budget
    std::unordered_map<uint32_t, float> reaches;  // TurnReach of the sprites drawn turned
    std::vector<Spare> spares;
    size_t spareBytes = 0;
    // A picture being rasterised on other cores. A sharp picture that has a preview starts only after the
    // first frame that shows the preview, so the two do not share the cores while the first frame waits.
    struct Pending {
        SpriteId sprite;
        int width = 0, height = 0;
        SDL_Rect part = SvgRasteriser::Whole;
        SvgRasteriser::Handle job;  // none yet: not started
        bool late = false;          // asked for by a frame that did not wait for it
        // Expected by a frame that showed another size of the picture: while it is made, frames draw
        // that size in its place (a growing picture) rather than wait.
        bool grown = false;
        bool Done() const { return SvgRasteriser::Done(job); }
    };
    // A picture of the sprite to make at width x height px, of which the area that shows (see PartFor).
    std::unique_ptr<Pending> NewPending(SpriteId sprite, int width, int height, const Area& shows);
    void Start(Pending& pending);
    // The rasterised picture of `pending`, waiting for it (and starting it, if need be).
    SDL_Surface* Collect(Pending& pending);
    // Rasterises pictures for every Get and prefetch; it outlives the pending pictures below.
    SvgRasteriser rasteriser;
    std::unordered_map<uint64_t, std::unique_ptr<Pending>> prefetched, previewing;
    std::unordered_map<uint64_t, Entry> previews;  // shown while the sharp picture of that key is made
    bool previewInThisFrame = false, previewInLastFrame = false;
    bool waitForPictures = true;
    std::unordered_map<uint32_t, std::string> svgs;
    std::unordered_set<uint32_t> broken;  // sprites already reported as undrawable
};

}  // namespace lh
