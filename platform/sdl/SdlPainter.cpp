#include "SdlPainter.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {
// Canvas pixels of the user-interface layout from the screen's centre to its top.
constexpr float CanvasHalfHeight = 540.0f;
// Pictures no frame shows any more (the last scene's) are kept up to two screens' worth of pixels, and
// at least this much: enough for going back and forth without re-rasterising, little for memory.
constexpr size_t MinCacheBytes = 8u << 20;
constexpr size_t CacheScreens = 2;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const SpriteStore& sprites, const AssetSource& assets)
    : renderer(renderer), textures(renderer, sprites, assets) {}

void SdlPainter::Attach(SDL_Renderer* r) {
    renderer = r;
    textures.Attach(r);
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

void SdlPainter::Prefetch(const DrawList& list, int width, int height, bool preview) {
    Placement p;
    for (const DrawItem& item : list.items)
        if (Place(item, list, static_cast<float>(width), static_cast<float>(height), p))
            textures.Prefetch(item.sprite, p.width, p.height, preview);
}

void SdlPainter::Draw(const DrawList& list, int width, int height) {
    if (!renderer) return;
    textures.SetBudget(std::max(MinCacheBytes, CacheScreens * static_cast<size_t>(std::max(width, 1)) *
                                                   static_cast<size_t>(std::max(height, 1)) * 4));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(list.clear.r), Channel(list.clear.g), Channel(list.clear.b),
                           Channel(list.clear.a));
    SDL_RenderClear(renderer);

    for (const DrawItem& item : list.items) {
        Placement place;
        if (!Place(item, list, w, h, place)) continue;
        const float cx = place.x, cy = place.y, sw = place.width, sh = place.height;
        SpriteTextures::Picture picture = textures.Get(item.sprite, sw, sh);
        if (!picture.texture) continue;
        SDL_Texture* texture = picture.texture;
        SDL_SetTextureColorMod(texture, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b));
        Uint8 alpha = Channel(item.color.a);
        SDL_SetTextureAlphaMod(texture, alpha);
        bool turned = item.angle != 0;
        // Copying without blending is much cheaper in software, and gives the same pixels for a solid picture.
        SDL_SetTextureBlendMode(texture,
                                picture.opaque && alpha == 255 && !turned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FRect to{cx - sw * 0.5f, cy - sh * 0.5f, sw, sh};
        if (std::abs(static_cast<float>(picture.width) - sw) <= 1 &&
            std::abs(static_cast<float>(picture.height) - sh) <= 1) {
            // Raster and shown size agree: whole pixels, no resampling, as sharp as the picture gets.
            to = {std::round(cx - picture.width * 0.5f), std::round(cy - picture.height * 0.5f),
                  static_cast<float>(picture.width), static_cast<float>(picture.height)};
        }
        int flip = (item.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (item.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
        if (!turned && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, nullptr, &to);
        else  // the game turns counter-clockwise, SDL clockwise
            SDL_RenderCopyExF(renderer, texture, nullptr, &to, -static_cast<double>(item.angle), nullptr,
                              static_cast<SDL_RendererFlip>(flip));
    }
    textures.EndFrame();
}

}  // namespace lh
