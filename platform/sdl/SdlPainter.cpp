#include "SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "PremultipliedBlend.h"

namespace lh {

namespace {
// Canvas pixels of the user-interface layout from the screen's centre to its top.
constexpr float CanvasHalfHeight = 540.0f;
// Pictures no frame shows any more (the last scene's) are kept up to two screens' worth of pixels, and
// at least this much: enough for going back and forth without re-rasterising, little for memory.
constexpr size_t MinCacheBytes = 8u << 20;
constexpr size_t CacheScreens = 2;
// Changed rectangles are drawn one by one up to this many; beyond it, or when they cover more than this
// share of the target, the frame is drawn whole: one copy of the layer and one present cost less than
// many pieces of them. The show's thirty bubbles move at once, each in its own rectangle.
constexpr size_t MaxChangedRects = 48;
constexpr double ChangedShare = 0.5;
// Pictures that changed under still ones (the fish that pulse under the show's dark veil) are mended in
// the layer where they changed, rather than leaving the veil and all above it to be drawn every frame,
// while what they cover, old and new, is at most this share of the target.
constexpr double LayerMendShare = 0.3;
// Px round an item's box that may change too: linear filtering reads a pixel beyond a picture's edge,
// and a picture is placed on whole pixels.
constexpr int CoverMargin = 2;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A stretched picture that reaches past the target's edges is cut to the part that shows, in whole pixels
// of its texture (pictureWidth x pictureHeight: the part of the raster the texture holds), and that part is stretched
// onto what shows of `at`. SDL's software renderer would otherwise stretch all of it into a temporary picture first: a
// background shown from its half-size preview, 1728 x 1008 px stretched where 1280 x 720 show, took 5.5 ms of the first
// frame. The part may hold up to a pixel of the picture more than shows at each cut edge; it is squeezed onto the
// screen by as much. False when all of the picture shows, or it is not stretched.
bool ShownPart(const SDL_FRect& at, int pictureWidth, int pictureHeight, float width, float height, SDL_Rect& part,
               SDL_FRect& shown) {
    if (at.w == static_cast<float>(pictureWidth) && at.h == static_cast<float>(pictureHeight)) return false;
    const float x0 = std::max(at.x, 0.0f), y0 = std::max(at.y, 0.0f);
    const float x1 = std::min(at.x + at.w, width), y1 = std::min(at.y + at.h, height);
    if (x0 == at.x && y0 == at.y && x1 == at.x + at.w && y1 == at.y + at.h) return false;
    if (!(x1 > x0 && y1 > y0 && at.w > 0 && at.h > 0)) return false;
    const float sx = static_cast<float>(pictureWidth) / at.w, sy = static_cast<float>(pictureHeight) / at.h;
    const int left = std::clamp(static_cast<int>(std::floor((x0 - at.x) * sx)), 0, pictureWidth - 1);
    const int top = std::clamp(static_cast<int>(std::floor((y0 - at.y) * sy)), 0, pictureHeight - 1);
    const int right = std::clamp(static_cast<int>(std::ceil((x1 - at.x) * sx)), left + 1, pictureWidth);
    const int bottom = std::clamp(static_cast<int>(std::ceil((y1 - at.y) * sy)), top + 1, pictureHeight);
    part = {left, top, right - left, bottom - top};
    shown = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Same camera and clear colour: the same item lands on the same pixels in both.
bool SameView(const DrawList& a, const DrawList& b) {
    return a.cameraCenter == b.cameraCenter && a.cameraHalfHeight == b.cameraHalfHeight && a.clear == b.clear;
}

double AreaOf(const SDL_Rect& r) {
    return static_cast<double>(r.w) * r.h;
}

// Rectangles that touch become one, until none do, where the one costs no more pixels to draw than the
// two: each is drawn whole from the layer up, so two that overlap may be drawn one after the other, and
// merging two bubbles that touch at their corners would draw the empty corners beside them too.
void MergeTouching(std::vector<SDL_Rect>& rects) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect &a = rects[i], &b = rects[j];
                if (a.x > b.x + b.w || b.x > a.x + a.w || a.y > b.y + b.h || b.y > a.y + a.h) continue;
                SDL_Rect both;
                SDL_UnionRect(&a, &b, &both);
                if (AreaOf(both) > AreaOf(a) + AreaOf(b)) continue;
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
    }
}

double AreaOf(const std::vector<SDL_Rect>& rects) {
    double area = 0;
    for (const SDL_Rect& r : rects) area += AreaOf(r);
    return area;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const SpriteStore& sprites, const AssetSource& assets)
    : renderer(renderer), textures(renderer, sprites, assets) {
    UpdateFormat();
}

SdlPainter::~SdlPainter() {
    DropLayer();
}

void SdlPainter::Attach(SDL_Renderer* r) {
    DropLayer();
    layerFailed = false;
    renderer = r;
    textures.Attach(r);
    UpdateFormat();
}

void SdlPainter::SetTargetFormat(Uint32 format) {
    if (format == targetFormat) return;
    DropLayer();
    targetFormat = format;
    UpdateFormat();
}

Uint32 SdlPainter::TextureFormatFor(Uint32 format) const {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return format;
    return info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32{SDL_PIXELFORMAT_UNKNOWN};
}

void SdlPainter::UpdateFormat() {
    SDL_RendererInfo info;
    turnFromCache = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                    SDL_RenderTargetSupported(renderer);
    tintFromCache = turnFromCache;
    stretchFromCache = turnFromCache;
    format = targetFormat;
    if (format == SDL_PIXELFORMAT_UNKNOWN && renderer)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) format = SDL_GetWindowPixelFormat(window);
    // Solid pictures in the target's own format, when it has no alpha (a window's) and textures can
    // take it: copied as rows, faded over what is under them without SDL's per-pixel blend.
    bool solid = format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(format) &&
                 SDL_BYTESPERPIXEL(format) == 4 && TextureFormatFor(format) == format;
    textures.SetOpaqueFormat(solid ? format : Uint32{SDL_PIXELFORMAT_UNKNOWN});
}

bool SdlPainter::Place(const DrawItem& item, const DrawList& list, float w, float h, Placement& out) {
    const float pixelsPerUnit = list.cameraHalfHeight > 0 ? h * 0.5f / list.cameraHalfHeight : 1.0f;
    const float canvasScale = h * 0.5f / CanvasHalfHeight;
    float scale = item.screenSpace ? canvasScale : pixelsPerUnit;
    Vec2 offset = item.screenSpace ? Vec2{} : list.cameraCenter;
    out.x = w * 0.5f + (item.center.x - offset.x) * scale;
    out.y = h * 0.5f - (item.center.y - offset.y) * scale;
    out.width = std::abs(item.size.x) * scale;
    out.height = std::abs(item.size.y) * scale;
    if (!(out.width >= 0.05f && out.height >= 0.05f) || !std::isfinite(out.x) || !std::isfinite(out.y) ||
        !std::isfinite(out.width + out.height))
        return false;
    // Whatever the rotation, the picture stays within this radius of its centre.
    float reach = 0.5f * std::hypot(out.width, out.height);
    return out.x + reach >= 0 && out.x - reach <= w && out.y + reach >= 0 && out.y - reach <= h;
}

bool SdlPainter::LooksSame(const DrawList& shown, const DrawList& next, int width, int height,
                           const SpriteTextures* textures) {
    if (shown.items.size() != next.items.size() || !SameView(shown, next)) return false;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (size_t i = 0; i < next.items.size(); ++i) {
        const DrawItem &before = shown.items[i], &now = next.items[i];
        if (before == now) continue;
        DrawItem unturned = now;
        unturned.angle = before.angle;
        if (!(unturned == before)) return false;
        Placement place;
        if (!Place(now, next, w, h, place)) return false;
        // The points of the picture farthest from its centre move the most: its corners, or as far as it
        // is known to reach (a round picture's rim).
        double turn = std::abs(std::remainder(static_cast<double>(now.angle) - before.angle, 360.0));
        double farthest = 0.5 * std::hypot(place.width, place.height) * (textures ? textures->TurnReach(now.sprite) : 1);
        if (!(turn * std::numbers::pi / 180 * farthest < 1)) return false;
    }
    return true;
}

SpriteTextures::Area SdlPainter::Shows(const DrawItem& item, const Placement& p, float w, float h) {
    if (item.angle != 0 || item.size.x < 0 || item.size.y < 0) return {};
    const float left = p.x - p.width * 0.5f, top = p.y - p.height * 0.5f;
    return {std::clamp(-left / p.width, 0.0f, 1.0f), std::clamp(-top / p.height, 0.0f, 1.0f),
            std::clamp((w - left) / p.width, 0.0f, 1.0f), std::clamp((h - top) / p.height, 0.0f, 1.0f)};
}

void SdlPainter::Prefetch(const DrawList& list, int width, int height, bool preview, size_t from, size_t to) {
    Ask(list, from, to, width, height, [&](SpriteId sprite, const Placement& p, const SpriteTextures::Area& shows) {
        textures.Prefetch(sprite, p.width, p.height, preview, shows);
    });
}

template <class Asking>
void SdlPainter::Ask(const DrawList& list, size_t from, size_t to, int width, int height, Asking ask) {
    Placement p;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (size_t i = from; i < std::min(to, list.items.size()); ++i)
        if (Place(list.items[i], list, w, h, p)) ask(list.items[i].sprite, p, Shows(list.items[i], p, w, h));
}

bool SdlPainter::MakeLayer(int width, int height) {
    if (layer && layerWidth == width && layerHeight == height) return true;
    DropLayer();
    if (layerFailed) return false;
    // The target's own format, so that copying the layer onto it is a plain copy of its rows.
    Uint32 layerFormat = TextureFormatFor(format);
    if (!SDL_RenderTargetSupported(renderer) || layerFormat == SDL_PIXELFORMAT_UNKNOWN) {
        layerFailed = true;
        return false;
    }
    layer = SDL_CreateTexture(renderer, layerFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!layer) {
        layerFailed = true;
        return false;
    }
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    layerWidth = width;
    layerHeight = height;
    return true;
}

void SdlPainter::DropLayer() {
    if (layer) SDL_DestroyTexture(layer);
    layer = nullptr;
    layerMirrored = layerStale = false;
    layerWidth = layerHeight = 0;
    layerItems.items.clear();
    layerPictures.clear();
}

SDL_FRect SdlPainter::PartAt(const Placement& p, const SpriteTextures::Picture& picture) {
    // Whole pixels when raster and shown size agree (no resampling, as sharp as the picture gets), else
    // the shown size.
    SDL_FRect at{p.x - p.width * 0.5f, p.y - p.height * 0.5f, p.width, p.height};
    if (std::abs(static_cast<float>(picture.width) - p.width) <= 1 &&
        std::abs(static_cast<float>(picture.height) - p.height) <= 1)
        at = {std::round(p.x - picture.width * 0.5f), std::round(p.y - picture.height * 0.5f),
              static_cast<float>(picture.width), static_cast<float>(picture.height)};
    const SDL_Rect& part = picture.part;
    if (part.x == 0 && part.y == 0 && part.w == picture.width && part.h == picture.height) return at;
    const float sx = at.w / static_cast<float>(picture.width), sy = at.h / static_cast<float>(picture.height);
    return SDL_FRect{at.x + static_cast<float>(part.x) * sx, at.y + static_cast<float>(part.y) * sy,
                     static_cast<float>(part.w) * sx, static_cast<float>(part.h) * sy};
}

bool SdlPainter::CopiedTo(const DrawItem& item, const Placement& place, const SpriteTextures::Picture& picture,
                          SDL_Rect& to, bool solidToo) const {
    const SDL_Rect& part = picture.part;
    if (!stretchFromCache || item.angle != 0 || item.size.x < 0 || item.size.y < 0 || (picture.opaque && !solidToo) ||
        (Channel(item.color.r) & Channel(item.color.g) & Channel(item.color.b) & Channel(item.color.a)) != 255)
        return false;
    const SDL_FRect at = PartAt(place, picture);
    // The renderer puts a copy on the whole pixels its rectangle starts on, at the size it has in whole px.
    to = {static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.w), static_cast<int>(at.h)};
    // Only a whole picture is stretched from a copy.
    if (to.w != part.w || to.h != part.h)
        return part.x == 0 && part.y == 0 && part.w == picture.width && part.h == picture.height;
    // At its own size it (or the part of it that shows) is copied as it is, where it lands on whole pixels.
    return at.x == static_cast<float>(to.x) && at.y == static_cast<float>(to.y) && at.w == static_cast<float>(to.w) &&
           at.h == static_cast<float>(to.h);
}

void SdlPainter::DrawItems(const DrawList& list, size_t from, size_t to, bool clear, int width, int height,
                           const SDL_Rect* within) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Nothing under an unturned opaque picture that covers the whole target shows: neither the clear
    // nor the pictures before it are drawn.
    for (size_t i = to; i-- > from;) {
        const DrawItem& item = list.items[i];
        Placement p;
        if (item.angle != 0 || Channel(item.color.a) != 255 || !Place(item, list, w, h, p)) continue;
        if (p.x - p.width * 0.5f > 0.5f || p.y - p.height * 0.5f > 0.5f || p.x + p.width * 0.5f < w - 0.5f ||
            p.y + p.height * 0.5f < h - 0.5f)
            continue;
        SpriteTextures::Picture picture = textures.Get(item.sprite, p.width, p.height, Shows(item, p, w, h));
        if (!picture.texture || !picture.opaque) continue;
        SDL_FRect at = PartAt(p, picture);
        if (at.x <= 0 && at.y <= 0 && at.x + at.w >= w && at.y + at.h >= h) {
            from = i;
            clear = false;
            break;
        }
    }
    if (clear) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                               Channel(list.clear.a));
        SDL_RenderClear(renderer);
    }

    for (size_t i = from; i < to; ++i) {
        const DrawItem& item = list.items[i];
        Placement place;
        if (!Place(item, list, w, h, place)) continue;
        // Within one changed rectangle, only what reaches into it is drawn (SDL would clip the rest away,
        // at the cost of a copy command each).
        SDL_Rect covers;
        if (within && !(Covers(item, list, width, height, covers) && SDL_HasIntersection(&covers, within))) continue;
        const SpriteTextures::Area shows = Shows(item, place, w, h);
        SpriteTextures::Picture picture = textures.Get(item.sprite, place.width, place.height, shows);
        if (!picture.texture) continue;
        SDL_Texture* texture = picture.texture;
        const SDL_Color tint{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
        Uint8 alpha = tint.a;
        bool turned = item.angle != 0;
        // A see-through picture with a colour or alpha of its own is drawn from a copy that has them in its
        // pixels, where SDL's software renderer would blend it through its slowest path.
        if (tintFromCache && !turned && !picture.opaque && (tint.r & tint.g & tint.b & tint.a) != 255)
            if (SDL_Texture* tinted = textures.GetTinted(item.sprite, picture, tint)) {
                texture = tinted;
                alpha = 255;
            }
        SDL_SetTextureColorMod(texture, texture == picture.texture ? tint.r : 255,
                               texture == picture.texture ? tint.g : 255, texture == picture.texture ? tint.b : 255);
        SDL_SetTextureAlphaMod(texture, alpha);
        // Copying without blending is much cheaper in software, and gives the same pixels for a solid picture.
        SDL_SetTextureBlendMode(texture,
                                picture.opaque && alpha == 255 && !turned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FRect at = PartAt(place, picture);
        int flip = (item.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (item.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
        // Making a turned picture draws into a texture of its own, which takes the clip rectangle off a
        // texture being drawn into (the layer): it is set again.
        if (within) SDL_RenderSetClipRect(renderer, within);
        // A see-through picture shown at another size than its raster (a bubble, whose size lies inside a
        // size step) is copied from a copy stretched to the size the renderer would stretch it to, on the
        // whole pixels it would put it on.
        if (SDL_Rect to; CopiedTo(item, place, picture, to) && (to.w != picture.part.w || to.h != picture.part.h))
            if (SDL_Texture* stretched = textures.GetStretched(item.sprite, picture, to.w, to.h)) {
                SDL_RenderCopy(renderer, stretched, nullptr, &to);
                continue;
            }
        SDL_Rect part;
        SDL_FRect shown;
        if (!turned && flip == SDL_FLIP_NONE && ShownPart(at, picture.part.w, picture.part.h, w, h, part, shown))
            SDL_RenderCopyF(renderer, texture, &part, &shown);
        else if (!turned && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, nullptr, &at);
        else if (!DrawTurned(item.sprite, picture, at, item.angle, static_cast<SDL_RendererFlip>(flip)))
            // the game turns counter-clockwise, SDL clockwise
            SDL_RenderCopyExF(renderer, texture, nullptr, &at, -static_cast<double>(item.angle), nullptr,
                              static_cast<SDL_RendererFlip>(flip));
    }
}

bool SdlPainter::DrawTurned(SpriteId sprite, const SpriteTextures::Picture& picture, const SDL_FRect& at, float angle,
                            SDL_RendererFlip flip) {
    // Only a picture drawn at its own size, whole, turns the same way from the cache as on the screen.
    const SDL_Rect& part = picture.part;
    if (!turnFromCache || part.x != 0 || part.y != 0 || part.w != picture.width || part.h != picture.height ||
        at.w != static_cast<float>(part.w) || at.h != static_cast<float>(part.h))
        return false;
    // The item's colour, set on the upright picture; making the turned one resets it there.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(picture.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(picture.texture, &a);
    SpriteTextures::Turned turned = textures.GetTurned(sprite, picture, -static_cast<double>(angle), flip);
    if (!turned.texture) {
        SDL_SetTextureColorMod(picture.texture, r, g, b);
        SDL_SetTextureAlphaMod(picture.texture, a);
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        return false;
    }
    SDL_SetTextureColorMod(turned.texture, r, g, b);
    SDL_SetTextureAlphaMod(turned.texture, a);
    // Where SDL puts a turned copy: from the whole pixel its rectangle starts on.
    const SDL_Rect to{static_cast<int>(at.x) + turned.box.x, static_cast<int>(at.y) + turned.box.y, turned.box.w,
                      turned.box.h};
    // The texture may be bigger than the turned picture, which fills it from its top left corner.
    const SDL_Rect from{0, 0, turned.box.w, turned.box.h};
    return SDL_RenderCopy(renderer, turned.texture, &from, &to) == 0;
}

bool SdlPainter::CanDrawDirectly(int width, int height) const {
    if (!direct || !layer || direct->w != width || direct->h != height || SDL_MUSTLOCK(direct) ||
        direct->format->BytesPerPixel != 4)
        return false;
    // The premultiplied pictures are ARGB8888: the target must place red, green and blue alike, and the
    // layer's rows must be its own.
    const Uint32 target = direct->format->format;
    Uint32 layerFormat = SDL_PIXELFORMAT_UNKNOWN;
    return (target == SDL_PIXELFORMAT_ARGB8888 || target == SDL_PIXELFORMAT_RGB888) &&
           SDL_QueryTexture(layer, &layerFormat, nullptr, nullptr, nullptr) == 0 && layerFormat == target;
}

void SdlPainter::MirrorLayer(const SDL_Rect* area) {
    const SDL_Rect all{0, 0, layerWidth, layerHeight};
    const SDL_Rect& r = area ? *area : all;
    layerPixels.resize(static_cast<size_t>(layerWidth) * static_cast<size_t>(layerHeight));
    Uint32 layerFormat = SDL_PIXELFORMAT_UNKNOWN;
    layerMirrored = SDL_QueryTexture(layer, &layerFormat, nullptr, nullptr, nullptr) == 0 &&
                    SDL_RenderReadPixels(renderer, &r, layerFormat,
                                         layerPixels.data() + static_cast<size_t>(r.y) * layerWidth + r.x,
                                         layerWidth * 4) == 0;
}

void SdlPainter::DrawDirectly(const DrawList& list, size_t held, const SDL_Rect& r, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // What the renderer was asked to draw before goes on the target first.
    SDL_RenderFlush(renderer);
    ++drawnDirectly;
    const int pitch = direct->pitch / 4;
    Uint32* target = static_cast<Uint32*>(direct->pixels);
    // The layer's rows go on the target as the first picture is blended over them, or before anything
    // else is drawn.
    bool restored = false, queued = false;
    for (size_t i = held; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        Placement place;
        SDL_Rect covers;
        if (!Place(item, list, w, h, place) ||
            !(Covers(item, list, width, height, covers) && SDL_HasIntersection(&covers, &r)))
            continue;
        SpriteTextures::Picture picture = textures.Get(item.sprite, place.width, place.height, Shows(item, place, w, h));
        if (!picture.texture) continue;
        SDL_Rect to, part;
        const Uint32* pixels = Premultiplied(item, place, picture, to);
        if (!pixels) {
            if (!restored) RestoreFromLayer(r, nullptr);
            restored = true;
            // Anything else (a spark turning and fading) goes through the renderer, in its turn.
            SDL_RenderSetClipRect(renderer, &r);
            DrawItems(list, i, i + 1, false, width, height, &r);
            queued = true;
            continue;
        }
        if (queued) SDL_RenderFlush(renderer);
        queued = false;
        if (!restored && !picture.opaque && SDL_IntersectRect(&to, &r, &part)) {
            RestoreFromLayer(r, &part);
            const size_t from = static_cast<size_t>(part.y - to.y) * to.w + static_cast<size_t>(part.x - to.x);
            const size_t at = static_cast<size_t>(part.y) * layerWidth + part.x;
            PremultipliedBlend::OverOnto(pixels + from, to.w, layerPixels.data() + at, layerWidth,
                                         target + static_cast<size_t>(part.y) * pitch + part.x, pitch, part.w, part.h);
            restored = true;
            continue;
        }
        if (!restored) RestoreFromLayer(r, nullptr);
        restored = true;
        Blend({pixels, to, picture.opaque}, r, target, pitch);
    }
    if (!restored) RestoreFromLayer(r, nullptr);
}

void SdlPainter::RestoreFromLayer(const SDL_Rect& r, const SDL_Rect* except) {
    const int pitch = direct->pitch / 4;
    Uint32* target = static_cast<Uint32*>(direct->pixels);
    auto copy = [&](int y, int x0, int x1) {
        if (x1 > x0)
            std::memcpy(target + static_cast<size_t>(y) * pitch + x0,
                        layerPixels.data() + static_cast<size_t>(y) * layerWidth + x0,
                        static_cast<size_t>(x1 - x0) * 4);
    };
    for (int y = r.y; y < r.y + r.h; ++y) {
        if (except && y >= except->y && y < except->y + except->h) {
            copy(y, r.x, except->x);
            copy(y, except->x + except->w, r.x + r.w);
        } else {
            copy(y, r.x, r.x + r.w);
        }
    }
}

bool SdlPainter::MendMirror(const DrawList& list, size_t count, const SDL_Rect& r, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    blends.clear();
    for (size_t i = 0; i < count; ++i) {
        const DrawItem& item = list.items[i];
        Placement place;
        SDL_Rect covers;
        if (!Place(item, list, w, h, place) ||
            !(Covers(item, list, width, height, covers) && SDL_HasIntersection(&covers, &r)))
            continue;
        SpriteTextures::Picture picture =
            textures.Get(item.sprite, place.width, place.height, Shows(item, place, w, h));
        if (!picture.texture) continue;
        SDL_Rect to;
        const Uint32* pixels = Premultiplied(item, place, picture, to);
        if (!pixels) return false;
        blends.push_back({pixels, to, picture.opaque});
    }
    // The clear colour shows but where a solid picture covers the rectangle first (the background).
    SDL_Rect first;
    if (blends.empty() || !blends[0].solid || !SDL_IntersectRect(&blends[0].to, &r, &first) ||
        !SDL_RectEquals(&first, &r)) {
        const Uint32 clear = SDL_MapRGBA(direct->format, Channel(list.clear.r), Channel(list.clear.g),
                                         Channel(list.clear.b), Channel(list.clear.a));
        for (int y = r.y; y < r.y + r.h; ++y) {
            Uint32* row = layerPixels.data() + static_cast<size_t>(y) * layerWidth + r.x;
            std::fill(row, row + r.w, clear);
        }
    }
    for (const Blending& b : blends) Blend(b, r, layerPixels.data(), layerWidth);
    layerStale = true;
    ++mendedInMirror;
    return true;
}

void SdlPainter::SyncLayer() {
    if (!layerStale) return;
    layerStale = false;
    SDL_RenderFlush(renderer);
    SDL_UpdateTexture(layer, nullptr, layerPixels.data(), layerWidth * 4);
}

const Uint32* SdlPainter::Premultiplied(const DrawItem& item, const Placement& place,
                                        const SpriteTextures::Picture& picture, SDL_Rect& to) {
    // The premultiplied pixels give the renderer's blend of an ARGB8888 picture: a stretched copy is one,
    // a picture at its own size is its texture, which may be kept otherwise. A solid one is copied as it
    // is, at its own size.
    if (!CopiedTo(item, place, picture, to, true)) return nullptr;
    const bool own = to.w == picture.part.w && to.h == picture.part.h;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (picture.opaque ? !own
                       : own && !(SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr) == 0 &&
                                  format == SDL_PIXELFORMAT_ARGB8888))
        return nullptr;
    return textures.GetStretchedPremultiplied(item.sprite, picture, to.w, to.h);
}

void SdlPainter::Blend(const Blending& b, const SDL_Rect& r, Uint32* target, int pitch) {
    SDL_Rect part;
    if (!SDL_IntersectRect(&b.to, &r, &part)) return;
    const Uint32* from = b.pixels + static_cast<size_t>(part.y - b.to.y) * b.to.w + (part.x - b.to.x);
    if (b.solid) {
        for (int y = 0; y < part.h; ++y)
            std::memcpy(target + static_cast<size_t>(part.y + y) * pitch + part.x,
                        from + static_cast<size_t>(y) * b.to.w, static_cast<size_t>(part.w) * 4);
        return;
    }
    PremultipliedBlend::Over(from, b.to.w, target + static_cast<size_t>(part.y) * pitch + part.x, pitch, part.w,
                             part.h);
}

bool SdlPainter::Covers(const DrawItem& item, const DrawList& list, int width, int height, SDL_Rect& out) const {
    Placement p;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (!Place(item, list, w, h, p)) return false;
    float halfW = p.width * 0.5f, halfH = p.height * 0.5f;
    if (item.angle != 0) {
        // Within the box of the turned rectangle, and within the circle its picture reaches (a pixel more
        // for how the sizes of a picture differ at its edge).
        const double radians = static_cast<double>(item.angle) * std::numbers::pi / 180;
        const float c = static_cast<float>(std::abs(std::cos(radians))), s = static_cast<float>(std::abs(std::sin(radians)));
        const float reach = 0.5f * std::hypot(p.width, p.height) * textures.TurnReach(item.sprite) + 1;
        halfW = std::min(reach, 0.5f * (p.width * c + p.height * s));
        halfH = std::min(reach, 0.5f * (p.width * s + p.height * c));
    }
    // Past the cap on a picture's size it is stretched, never beyond its shown size; the margin covers rounding.
    const int left = std::max(0, static_cast<int>(std::floor(p.x - halfW)) - CoverMargin);
    const int top = std::max(0, static_cast<int>(std::floor(p.y - halfH)) - CoverMargin);
    const int right = std::min(width, static_cast<int>(std::ceil(p.x + halfW)) + CoverMargin);
    const int bottom = std::min(height, static_cast<int>(std::ceil(p.y + halfH)) + CoverMargin);
    if (right <= left || bottom <= top) return false;
    out = {left, top, right - left, bottom - top};
    return true;
}

bool SdlPainter::Changes(const DrawList& list, int width, int height, std::vector<SDL_Rect>& rects) const {
    rects.clear();
    if (lastRefining || textures.Refining() || width != lastWidth || height != lastHeight || !SameView(list, last))
        return false;
    auto add = [&](const DrawItem& item, const DrawList& from) {
        SDL_Rect r;
        if (Covers(item, from, width, height, r)) rects.push_back(r);
    };
    const auto &now = list.items, &before = last.items;
    if (now.size() == before.size()) {
        for (size_t i = 0; i < now.size(); ++i)
            if (!(now[i] == before[i])) {
                add(before[i], last);
                add(now[i], list);
            }
    } else {
        // Items came or went: what lies between the same front and the same back changed.
        size_t front = 0;
        while (front < now.size() && front < before.size() && now[front] == before[front]) ++front;
        size_t back = 0;
        while (back < now.size() - front && back < before.size() - front &&
               now[now.size() - 1 - back] == before[before.size() - 1 - back])
            ++back;
        for (size_t i = front; i < before.size() - back; ++i) add(before[i], last);
        for (size_t i = front; i < now.size() - back; ++i) add(now[i], list);
    }
    MergeTouching(rects);
    return rects.size() <= MaxChangedRects && AreaOf(rects) <= ChangedShare * width * height;
}

void SdlPainter::Draw(const DrawList& list, int width, int height) {
    DrawFrame(list, width, height, nullptr);
}

void SdlPainter::DrawChanged(const DrawList& list, int width, int height, bool whole, std::vector<SDL_Rect>& changed) {
    if (!renderer) return;
    if (!whole && Changes(list, width, height, changed)) {
        DrawFrame(list, width, height, &changed);
        return;
    }
    DrawFrame(list, width, height, nullptr);
    changed.assign(1, SDL_Rect{0, 0, width, height});
}

size_t SdlPainter::LayerTop(const DrawList& list, int width, int height) const {
    const auto &now = list.items, &before = last.items;
    const size_t n = std::min(now.size(), before.size());
    const double limit = LayerMendShare * width * height;
    auto area = [&](const DrawItem& item, const DrawList& from) {
        SDL_Rect r;
        return Covers(item, from, width, height, r) ? static_cast<double>(r.w) * r.h : 0.0;
    };
    // The layer reaches up to a still picture when what it saves (drawing the still pictures below it in
    // every changed rectangle) outweighs what it costs (drawing the changed ones below it twice: into the
    // layer, then from there onto the target).
    size_t top = 0;
    double still = 0, changed = 0, mended = 0;
    for (size_t i = 0; i < n; ++i) {
        if (now[i] == before[i]) {
            still += area(now[i], list);
            if (still < changed) continue;
            top = i + 1;
            mended += changed;
            still = changed = 0;
        } else {
            changed += area(now[i], list) + area(before[i], last);
            if (mended + changed > limit) break;
        }
    }
    return top;
}

bool SdlPainter::MendLayer(const DrawList& list, int width, int height, bool& mended) {
    std::vector<DrawItem>& held = layerItems.items;
    if (list.items.size() < held.size()) return false;
    mends.clear();
    for (size_t i = 0; i < held.size(); ++i) {
        if (list.items[i] == held[i]) continue;
        SDL_Rect r;
        if (Covers(held[i], layerItems, width, height, r)) mends.push_back(r);
        if (Covers(list.items[i], list, width, height, r)) mends.push_back(r);
    }
    if (mends.empty()) return true;
    MergeTouching(mends);
    if (AreaOf(mends) > LayerMendShare * width * height || SDL_SetRenderTarget(renderer, layer) != 0) return false;
    if (!CanDrawDirectly(width, height)) {
        SyncLayer();
        layerMirrored = false;
    }
    // Each rectangle is drawn anew from the clear colour up, with the layer's pictures as they are now: in
    // the mirror alone where all of them can be (the show's veil over pictures moving under it), else by
    // the renderer, and then copied to the mirror.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& r : mends) {
        if (layerMirrored && MendMirror(list, held.size(), r, width, height)) continue;
        SDL_RenderSetClipRect(renderer, &r);
        SDL_SetRenderDrawColor(renderer, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                               Channel(list.clear.a));
        SDL_RenderFillRect(renderer, &r);
        DrawItems(list, 0, held.size(), false, width, height, &r);
        if (!layerMirrored) continue;
        MirrorLayer(&r);
        if (layerMirrored) continue;
        // The mirror may hold what the layer lacks: both are drawn anew.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        return false;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    mended = true;
    std::copy(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(held.size()), held.begin());
    return true;
}

void SdlPainter::NoteLayerPictures(const DrawList& list, int width, int height) {
    layerPictures.clear();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (size_t i = 0; i < layerItems.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        Placement p;
        if (Place(item, list, w, h, p)) layerPictures.push_back({item.sprite, p.width, p.height, Shows(item, p, w, h)});
    }
}

void SdlPainter::DrawFrame(const DrawList& list, int width, int height, const std::vector<SDL_Rect>* only) {
    if (!renderer) return;
    const size_t screen = static_cast<size_t>(std::max(width, 1)) * static_cast<size_t>(std::max(height, 1)) * 4;
    const size_t kept = std::max(MinCacheBytes, CacheScreens * screen);
    // The layer is one of the screens kept.
    textures.SetBudget(layer ? kept - std::min(kept, screen) : kept);
    // A layer drawn while previews stood in for pictures holds the previews: it is drawn again.
    if (textures.Refining() || width != layerWidth || height != layerHeight) {
        layerItems.items.clear();
        layerPictures.clear();
    }
    // The pictures this frame shows for the first time are all started before any is waited for.
    Ask(list, 0, list.items.size(), width, height,
        [&](SpriteId sprite, const Placement& p, const SpriteTextures::Area& shows) {
            textures.Expect(sprite, p.width, p.height, shows);
        });
    const size_t count = list.items.size();
    // The layer shows what this list has at its back, mended where that changed; when it cannot be (it
    // shows something the list no longer has, or mending would cost as much as drawing it anew), it is
    // drawn anew.
    size_t held = layerItems.items.size();
    bool layerChanged = false;
    if (held > 0 && !(SameView(list, layerItems) && MendLayer(list, width, height, layerChanged))) {
        held = 0;
        layerItems.items.clear();
        // Nor are its pictures kept: the first frame after a switch made the last scene's again, on this
        // thread (31 ms on a busy machine).
        layerPictures.clear();
        layerChanged = true;
    }
    for (const Shown& picture : layerPictures)
        textures.Get(picture.sprite, picture.width, picture.height, picture.shows);
    // What stayed since the last frame is likely to stay a while longer: it goes into the layer, on top
    // of what the layer holds already.
    size_t top = width == lastWidth && height == lastHeight && SameView(list, last) ? LayerTop(list, width, height) : 0;
    if (top > held && MakeLayer(width, height) && SDL_SetRenderTarget(renderer, layer) == 0) {
        if (held > 0) SyncLayer();
        layerStale = false;
        DrawItems(list, held, top, held == 0, width, height);
        if (CanDrawDirectly(width, height)) MirrorLayer(nullptr);
        else layerMirrored = false;
        SDL_SetRenderTarget(renderer, nullptr);
        layerItems.items.assign(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(top));
        layerItems.cameraCenter = list.cameraCenter;
        layerItems.cameraHalfHeight = list.cameraHalfHeight;
        layerItems.clear = list.clear;
        held = top;
        layerChanged = true;
    }
    if (layerChanged) NoteLayerPictures(list, width, height);
    if (only) {
        // Each changed rectangle is drawn whole, from the layer (or the clear colour) up, with everything
        // outside it left as the last frame drew it.
        const bool straight = held > 0 && layerMirrored && CanDrawDirectly(width, height);
        for (const SDL_Rect& r : *only) {
            if (straight) {
                DrawDirectly(list, held, r, width, height);
                continue;
            }
            SDL_RenderSetClipRect(renderer, &r);
            if (held > 0) {
                SyncLayer();
                SDL_RenderCopy(renderer, layer, &r, &r);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                                       Channel(list.clear.a));
                SDL_RenderFillRect(renderer, &r);
            }
            DrawItems(list, held, count, false, width, height, &r);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    } else if (held > 0) {
        SyncLayer();
        SDL_RenderCopy(renderer, layer, nullptr, nullptr);
        DrawItems(list, held, count, false, width, height);
    } else {
        DrawItems(list, 0, count, true, width, height);
    }
    last = list;
    lastWidth = width;
    lastHeight = height;
    textures.EndFrame();
    lastRefining = textures.Refining();
}

}  // namespace lh
