#include "SpriteTextures.h"

#include <SDL_log.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "PremultipliedBlend.h"
#include "SvgRasteriser.h"

namespace lh {

namespace {
// Steps this far apart cover a scale from about 1/7500 to 7500: far past anything on a screen.
constexpr int StepLimit = 40;
// A sharper texture already made is reused for up to this many steps smaller, so a shrinking animation
// never rasterises again.
constexpr int ReuseSteps = 2;
// Prefetched pictures of at least this many pixels (a full-screen background) get a half-size preview.
constexpr int PreviewPixels = 1 << 19;
// A picture drawn from a bigger raster (its step's, or a sharper step's) at the same size this many frames
// in a row (half a second) has stopped changing size (the hint finger after its press, which then stays
// for three seconds): it is made once more at exactly that size, since stretching it on every frame from
// then on costs more than one raster. A size that changes every frame (a squash, a spreading ring) is
// never made on its own, nor one that holds for a few frames at a time (the show's bubbles and the
// pulsing fish under its veil, which at three frames were made again and again).
constexpr int SettledFrames = 30;
// Pictures of at least this many pixels that show only in part are made only where they show (the
// backgrounds are bigger than the screen, so that they fill a wider one: at 16:9 nearly half of each
// is off it), unless that part is nearly all of the picture.
constexpr long PartPixels = 1 << 19;
constexpr double PartShare = 0.8;
// Turning reads no pixels of the blocks of this many px square that are clear.
constexpr int ClearBlock = 8;
// Textures turned into are made a little bigger than the turn needs, in steps of this many px, and kept
// aside when the turn is dropped (up to this many bytes of them), so that a picture turning on and on
// turns into the texture of one of its last turns: making a new one each time cost more than the turn.
constexpr int TurnTextureStep = 16;
constexpr size_t SpareTurnBytes = 2u << 20;
// Turned pictures are kept for angles in steps of a hundredth of a degree: a corner of a picture the
// size of the screen moves by a tenth of a pixel within a step.
constexpr double TurnStep = 0.01;
// Stretched pictures are kept up to this many bytes: the show's 31 bubbles at their own sizes (65-130 px
// on a 720 px screen) and their bursts take about 1.5 MB, 3 MB with their premultiplied copies; the
// premultiplied parts of the show's veil and of the level's background that show on a 1280 x 720 screen
// 3.7 MB each, and pictures pulsing under the veil (Level 11's fish) a copy for each size they pass.
constexpr size_t StretchedBudget = 16u << 20;
// No stretched picture is made bigger than this (its premultiplied copy takes as much again), nor a
// premultiplied one at its own size (the veil on a bigger screen is blended by the renderer).
constexpr size_t MaxStretchedBytes = 1u << 20;
constexpr size_t MaxOwnPremultipliedBytes = 4u << 20;
// Px kept round the part that shows: a picture drawn at a fraction of a pixel, or stretched, reads the
// pixel beyond its edge.
constexpr int PartMargin = 1;

// The picture's pixels in `format`: the same pixels read without their alpha where the two formats
// place red, green and blue alike (nothing is copied), else a converted copy; null when neither works.
SDL_Surface* SolidView(SDL_Surface* picture, Uint32 format) {
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_BYTESPERPIXEL(format) == picture->format->BytesPerPixel &&
        SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a) && r == picture->format->Rmask &&
        g == picture->format->Gmask && b == picture->format->Bmask)
        return SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels, picture->w, picture->h, bits, picture->pitch,
                                                  format);
    return SDL_ConvertSurfaceFormat(picture, format, 0);
}
}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const SpriteStore& sprites, const AssetSource& assets,
                               size_t budgetBytes)
    : renderer(nullptr), sprites(sprites), assets(assets), budget(budgetBytes) {
    if (renderer) Attach(renderer);
}

SpriteTextures::~SpriteTextures() {
    for (auto& [texture, upright] : uprights) SDL_FreeSurface(upright.pixels);
    for (auto& [key, turn] : turned) SDL_DestroyTexture(turn.entry.picture.texture);
    for (auto& [key, entry] : stretched)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    FreeSpares();
    for (auto& [key, entry] : textures) SDL_DestroyTexture(entry.picture.texture);
    for (auto& [key, entry] : previews) SDL_DestroyTexture(entry.picture.texture);
    // Pictures still being made are freed by the rasteriser's jobs, which hold them.
}

void SpriteTextures::Attach(SDL_Renderer* r) {
    renderer = r;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return;
    if (info.max_texture_width > 0) maxSide = std::min(maxSide, info.max_texture_width);
    if (info.max_texture_height > 0) maxSide = std::min(maxSide, info.max_texture_height);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        Uint32 f = info.texture_formats[i];
        if (SDL_BYTESPERPIXEL(f) == 4 && SDL_ISPIXELFORMAT_ALPHA(f)) {
            format = f;
            break;
        }
    }
}

int SpriteTextures::StepFor(float natural, float shown) {
    if (!(natural > 0)) return 0;
    float ratio = std::abs(shown) / natural;
    if (!(ratio > 0)) return -StepLimit;
    // The tolerance keeps a picture shown exactly on a step's top on that step.
    double step = std::ceil(std::log(static_cast<double>(ratio)) / std::log(static_cast<double>(StepFactor)) - 1e-4);
    return static_cast<int>(std::clamp(step, static_cast<double>(-StepLimit), static_cast<double>(StepLimit)));
}

int SpriteTextures::StepTop(float natural, int step, int maxSide) {
    double side = std::ceil(natural * std::pow(static_cast<double>(StepFactor), step) - 1e-3);
    return std::clamp(static_cast<int>(std::min(side, 1e9)), 1, maxSide);
}

int SpriteTextures::CappedStep(float natural, float shown) const {
    // Past the step whose top reaches the size cap every step gives the same picture: use that one.
    int capStep = static_cast<int>(std::ceil(std::log(maxSide / natural) / std::log(StepFactor)));
    return std::min(StepFor(natural, shown), capStep);
}

const std::string* SpriteTextures::Svg(SpriteId sprite) {
    if (auto it = svgs.find(sprite.value); it != svgs.end()) return &it->second;
    auto bytes = assets.Read(sprites.Info(sprite).path);
    if (!bytes) return nullptr;
    return &svgs.emplace(sprite.value, std::move(*bytes)).first->second;
}

SDL_Rect SpriteTextures::PartFor(const Area& shows, int width, int height) {
    const SDL_Rect whole{0, 0, width, height};
    if (static_cast<long>(width) * height < PartPixels) return whole;
    auto from = [](float f, int size) {
        return std::clamp(static_cast<int>(std::floor(f * static_cast<float>(size))) - PartMargin, 0, size);
    };
    auto to = [](float f, int size) {
        return std::clamp(static_cast<int>(std::ceil(f * static_cast<float>(size))) + PartMargin, 0, size);
    };
    if (!(shows.left <= shows.right && shows.top <= shows.bottom)) return whole;  // not numbers
    const SDL_Rect part{from(shows.left, width), from(shows.top, height), 0, 0};
    const int right = to(shows.right, width), bottom = to(shows.bottom, height);
    if (right <= part.x || bottom <= part.y) return whole;
    if (static_cast<double>(right - part.x) * (bottom - part.y) > PartShare * width * height) return whole;
    return {part.x, part.y, right - part.x, bottom - part.y};
}

bool SpriteTextures::Holds(const Picture& picture, const Area& shows) {
    const SDL_Rect& part = picture.part;
    if (part.x <= 0 && part.y <= 0 && part.x + part.w >= picture.width && part.y + part.h >= picture.height)
        return true;
    // A hundredth of a pixel either way is the rounding of where the same picture lands.
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    return std::floor(shows.left * w + 0.01f) >= static_cast<float>(part.x) &&
           std::floor(shows.top * h + 0.01f) >= static_cast<float>(part.y) &&
           std::ceil(shows.right * w - 0.01f) <= static_cast<float>(part.x + part.w) &&
           std::ceil(shows.bottom * h - 0.01f) <= static_cast<float>(part.y + part.h);
}

SDL_Surface* SpriteTextures::RasteriseNow(SpriteId sprite, int width, int height, SDL_Rect part) {
    const SpriteInfo& info = sprites.Info(sprite);
    const std::string* svg = Svg(sprite);
    return svg ? rasteriser.Take(rasteriser.Start(*svg, info.widthPx, info.heightPx, width, height, format, part))
               : nullptr;
}

bool SpriteTextures::Rasterise(SpriteId sprite, int width, int height, const Area& shows, Entry& entry) {
    const SDL_Rect part = PartFor(shows, width, height);
    return Adopt(sprite, RasteriseNow(sprite, width, height, part), width, height, part, entry);
}

bool SpriteTextures::Adopt(SpriteId sprite, SDL_Surface* surface, int width, int height, SDL_Rect part,
                           Entry& entry) {
    bool opaque = surface && surface->format->Amask != 0;
    if (opaque && SDL_LockSurface(surface) == 0) {
        const Uint32 mask = surface->format->Amask;
        for (int y = 0; y < surface->h && opaque; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                                static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
                if ((row[x] & mask) != mask) {
                    opaque = false;
                    break;
                }
        }
        SDL_UnlockSurface(surface);
    }
    // The texture is made from the picture, or for a solid one from its pixels in the solid format.
    SDL_Surface* source = surface;
    if (opaque && opaqueFormat != SDL_PIXELFORMAT_UNKNOWN)
        if (SDL_Surface* solid = SolidView(surface, opaqueFormat)) source = solid;
    SDL_Texture* texture = source ? SDL_CreateTextureFromSurface(renderer, source) : nullptr;
    if (source && source != surface) SDL_FreeSurface(source);
    if (!texture) {
        if (broken.insert(sprite.value).second)
            SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "sprite %s cannot be drawn: %s",
                        assets.Describe(sprites.Info(sprite).path).c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    ++rasterised;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A part that did not come out at its size (SDL_image chose one itself) is taken as the whole.
    if (part.w != surface->w || part.h != surface->h) {
        width = surface->w;
        height = surface->h;
        part = {0, 0, width, height};
    }
    entry.picture = {texture, width, height, opaque, part};
    entry.bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    bytes += entry.bytes;
    SDL_FreeSurface(surface);
    return true;
}

float SpriteTextures::TurnReach(SpriteId sprite) const {
    auto it = reaches.find(sprite.value);
    return it == reaches.end() ? 1.0f : it->second;
}

const SpriteTextures::Upright* SpriteTextures::UprightPixels(SpriteId sprite, const Picture& upright) {
    if (auto it = uprights.find(upright.texture); it != uprights.end()) return &it->second;
    const int w = upright.part.w, h = upright.part.h;
    if (w <= 0 || h <= 0) return nullptr;
    // The texture's pixels, copied out through a texture the renderer draws into: the same pixels the
    // renderer turns when it turns the texture itself.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* copy =
        pixels ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h) : nullptr;
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    bool made = copy && SDL_SetRenderTarget(renderer, copy) == 0;
    if (made) {
        SDL_SetTextureBlendMode(upright.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(upright.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(upright.texture, 255);
        made = SDL_RenderCopy(renderer, upright.texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    }
    SDL_SetRenderTarget(renderer, was);
    if (copy) SDL_DestroyTexture(copy);
    if (!made) {
        if (pixels) SDL_FreeSurface(pixels);
        return nullptr;
    }
    Upright kept;
    kept.pixels = pixels;
    // A block is clear when it and the row and column after it are: every read between four pixels
    // that starts in it is then clear.
    kept.blocksX = (w + ClearBlock - 1) / ClearBlock;
    const int blocksY = (h + ClearBlock - 1) / ClearBlock;
    kept.clear.assign(static_cast<size_t>(kept.blocksX) * static_cast<size_t>(blocksY), 1);
    double farthest = 0;  // squared, in px from the centre to the centre of a pixel
    for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                            static_cast<size_t>(y) * pixels->pitch);
        for (int x = 0; x < w; ++x) {
            if (row[x] == 0) continue;
            const double fromX = x + 0.5 - w / 2.0, fromY = y + 0.5 - h / 2.0;
            farthest = std::max(farthest, fromX * fromX + fromY * fromY);
            // This pixel is read from its own block, and from the blocks before it when it starts one.
            const int bx = x / ClearBlock, by = y / ClearBlock;
            for (int j = (y % ClearBlock == 0 && by > 0) ? by - 1 : by; j <= by; ++j)
                for (int i = (x % ClearBlock == 0 && bx > 0) ? bx - 1 : bx; i <= bx; ++i)
                    kept.clear[static_cast<size_t>(j) * static_cast<size_t>(kept.blocksX) + static_cast<size_t>(i)] =
                        0;
        }
    }
    // Up to the far side of the farthest pixel; each size of the sprite rounds its edge a little
    // differently, so the farthest of them counts.
    const float reach = static_cast<float>(
        std::min(1.0, (std::sqrt(farthest) + std::numbers::sqrt2 / 2) / (0.5 * std::hypot(w, h))));
    float& known = reaches.try_emplace(sprite.value, 0.0f).first->second;
    known = std::max(known, reach);
    bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    return &uprights.emplace(upright.texture, std::move(kept)).first->second;
}

SDL_Rect SpriteTextures::TurnedBox(int w, int h, double angle) {
    const double cx = w / 2.0, cy = h / 2.0;
    const double radians = angle * (std::numbers::pi / 180.0), sine = std::sin(radians), cosine = std::cos(radians);
    double xs[4], ys[4];
    const double corners[4][2] = {{0.5, 0.5}, {w - 0.5, 0.5}, {0.5, h - 0.5}, {w - 0.5, h - 0.5}};
    for (int i = 0; i < 4; ++i) {
        const double sx = corners[i][0] - cx, sy = corners[i][1] - cy;
        xs[i] = cosine * sx - sine * sy + cx;
        ys[i] = sine * sx + cosine * sy + cy;
    }
    const int minX = static_cast<int>(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]})));
    const int maxX = static_cast<int>(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]})));
    const int minY = static_cast<int>(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]})));
    const int maxY = static_cast<int>(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})));
    return {minX, minY, maxX - minX, maxY - minY};
}

// SDL's software renderer turns a picture with its own fixed-point arithmetic (SDL_rotate.c): the box of
// the turned pixel centres, then for each pixel of it the source point in 16.16 steps, read between the
// four pixels round it. The same arithmetic here gives the same pixels without SDL's masks and blits.
void SpriteTextures::TurnLikeTheRenderer(const Upright& upright, double angle, const SDL_Rect& box, void* pixels,
                                         int pitch) {
    const SDL_Surface& src = *upright.pixels;
    const int w = src.w, h = src.h;
    const double cx = w / 2.0, cy = h / 2.0;
    const double radians = angle * (std::numbers::pi / 180.0), sine = std::sin(radians), cosine = std::cos(radians);
    // SDL turns clockwise: the source steps by the reversed angle.
    const int isin = static_cast<int>(-sine * 65536.0), icos = static_cast<int>(cosine * 65536.0);
    const int fixedX = static_cast<int>(cx * 65536.0), fixedY = static_cast<int>(cy * 65536.0);
    constexpr int Half = 1 << 15;
    const auto* source = static_cast<const Uint8*>(src.pixels);
    for (int y = 0; y < box.h; ++y) {
        const double fromX = box.x + 0.5 - cx, fromY = box.y + y + 0.5 - cy;
        int sdx = static_cast<int>((icos * fromX - isin * fromY) + fixedX - Half);
        int sdy = static_cast<int>((isin * fromX + icos * fromY) + fixedY - Half);
        Uint8* out = static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        std::memset(out, 0, static_cast<size_t>(box.w) * 4);
        // Only the pixels whose source point lies on the picture, with one to spare either side for
        // rounding, are looked at.
        int from = 0, to = box.w;
        auto within = [&](int start, int step, int limit) {
            if (step == 0) {
                if (start < 0 || start >= limit) to = from;
                return;
            }
            const double a = -static_cast<double>(start) / step, b = (static_cast<double>(limit) - start) / step;
            from = std::max(from, static_cast<int>(std::floor(std::min(a, b))) - 1);
            to = std::min(to, static_cast<int>(std::ceil(std::max(a, b))) + 1);
        };
        within(sdx, icos, (w - 1) << 16);
        within(sdy, isin, (h - 1) << 16);
        if (from >= to) continue;
        sdx += from * icos;
        sdy += from * isin;
        out += static_cast<size_t>(from) * 4;
        for (int x = from; x < to; ++x, sdx += icos, sdy += isin, out += 4) {
            const int dx = sdx >> 16, dy = sdy >> 16;
            if (dx < 0 || dy < 0 || dx >= w - 1 || dy >= h - 1) continue;
            // Clear blocks (most of a turning shine, the corners of any picture) read no pixels at all.
            if (upright.clear[static_cast<size_t>(dy / ClearBlock) * static_cast<size_t>(upright.blocksX) +
                              static_cast<size_t>(dx / ClearBlock)])
                continue;
            const Uint8* c00 = source + static_cast<size_t>(dy) * src.pitch + static_cast<size_t>(dx) * 4;
            const Uint8* c01 = c00 + 4;
            const Uint8* c10 = c00 + src.pitch;
            const Uint8* c11 = c10 + 4;
            // Four equal pixels read between give that pixel, to the bit: the solid inside of a picture
            // needs no arithmetic.
            Uint32 p00, p01, p10, p11;
            std::memcpy(&p00, c00, 4);
            std::memcpy(&p01, c01, 4);
            std::memcpy(&p10, c10, 4);
            std::memcpy(&p11, c11, 4);
            if (p00 == p01 && p00 == p10 && p00 == p11) {
                std::memcpy(out, &p00, 4);
                continue;
            }
            const int ex = sdx & 0xffff, ey = sdy & 0xffff;
            for (int k = 0; k < 4; ++k) {
                const int t1 = ((((c01[k] - c00[k]) * ex) >> 16) + c00[k]) & 0xff;
                const int t2 = ((((c11[k] - c10[k]) * ex) >> 16) + c10[k]) & 0xff;
                out[k] = static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1);
            }
        }
    }
}

void SpriteTextures::ForgetUpright(const SDL_Texture* texture) {
    if (auto it = uprights.find(texture); it != uprights.end()) {
        bytes -= static_cast<size_t>(it->second.pixels->w) * static_cast<size_t>(it->second.pixels->h) * 4;
        SDL_FreeSurface(it->second.pixels);
        uprights.erase(it);
    }
}

void SpriteTextures::ForgetTurnsOf(const SDL_Texture* texture) {
    ForgetUpright(texture);
    for (auto it = stretched.begin(); it != stretched.end();) {
        if (it->first.upright == texture) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            stretchedBytes -= it->second.bytes;
            it = stretched.erase(it);
        } else {
            ++it;
        }
    }
    if (turned.empty()) return;
    for (auto it = turned.begin(); it != turned.end();) {
        if (it->first.upright == texture) {
            SDL_DestroyTexture(it->second.entry.picture.texture);
            bytes -= it->second.entry.bytes;
            it = turned.erase(it);
        } else {
            ++it;
        }
    }
}

SpriteTextures::Turned SpriteTextures::GetTurned(SpriteId sprite, const Picture& upright, double degrees,
                                                 SDL_RendererFlip flip) {
    if (!renderer || !upright.texture || !std::isfinite(degrees)) return {};
    const double turns = std::remainder(degrees, 360.0);
    const TurnKey key{upright.texture, std::llround(turns / TurnStep), static_cast<int>(flip)};
    if (auto it = turned.find(key); it != turned.end()) {
        it->second.entry.lastUsed = frame;
        return {it->second.entry.picture.texture, it->second.box};
    }
    const double angle = static_cast<double>(key.angle) * TurnStep;
    if (flip == SDL_FLIP_NONE && angle != std::trunc(angle / 90) * 90)
        if (const Upright* pixels = UprightPixels(sprite, upright)) {
            const SDL_Rect box = TurnedBox(pixels->pixels->w, pixels->pixels->h, angle);
            // Turned straight into the texture's own pixels: nothing is made twice.
            SDL_Texture* texture = box.w > 0 && box.h > 0 ? TurnInto(box.w, box.h) : nullptr;
            void* into = nullptr;
            int pitch = 0;
            const SDL_Rect area{0, 0, box.w, box.h};
            if (texture && SDL_LockTexture(texture, &area, &into, &pitch) == 0) {
                TurnLikeTheRenderer(*pixels, angle, box, into, pitch);
                SDL_UnlockTexture(texture);
                return Keep(key, texture, box, true);
            }
            if (texture) SDL_DestroyTexture(texture);
        }
    // The box round the picture turned about its centre (the same for either sense of the turn), with a
    // pixel to spare on each side for how SDL rounds it: the renderer places the turned picture itself.
    const double radians = angle * std::numbers::pi / 180.0, c = std::cos(radians), s = std::sin(radians);
    const double w = upright.part.w, h = upright.part.h, cx = w / 2, cy = h / 2;
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (double x : {0.5, w - 0.5})
        for (double y : {0.5, h - 0.5}) {
            const double dx = x - cx, dy = y - cy;
            const double rx = c * dx - s * dy + cx, ry = s * dx + c * dy + cy;
            minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
        }
    SDL_Rect box{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1, 0, 0};
    box.w = static_cast<int>(std::ceil(maxX)) + 1 - box.x;
    box.h = static_cast<int>(std::ceil(maxY)) + 1 - box.y;
    if (box.w <= 0 || box.h <= 0) return {};
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    if (!texture) return {};
    // The renderer turns it into the texture as it would onto the screen: without blending, every pixel
    // (its alpha too) lands as turned, and what lies outside the turned picture stays clear.
    SDL_Texture* was = SDL_GetRenderTarget(renderer);
    bool made = SDL_SetRenderTarget(renderer, texture) == 0;
    if (made) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetTextureBlendMode(upright.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(upright.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(upright.texture, 255);
        const SDL_FRect at{static_cast<float>(-box.x), static_cast<float>(-box.y), static_cast<float>(w),
                           static_cast<float>(h)};
        made = SDL_RenderCopyExF(renderer, upright.texture, nullptr, &at, angle, nullptr, flip) == 0;
    }
    SDL_SetRenderTarget(renderer, was);
    if (!made) {
        SDL_DestroyTexture(texture);
        return {};
    }
    return Keep(key, texture, box, false);
}

SDL_Texture* SpriteTextures::GetTinted(SpriteId sprite, const Picture& picture, SDL_Color tint) {
    const SDL_Rect& part = picture.part;
    if (!renderer || !picture.texture || part.x != 0 || part.y != 0 || part.w != picture.width ||
        part.h != picture.height)
        return nullptr;
    const TurnKey key{picture.texture, 0, 0,
                      (Uint32{tint.r} << 24) | (Uint32{tint.g} << 16) | (Uint32{tint.b} << 8) | tint.a};
    if (auto it = turned.find(key); it != turned.end()) {
        it->second.entry.lastUsed = frame;
        return it->second.entry.picture.texture;
    }
    const Upright* upright = UprightPixels(sprite, picture);
    if (!upright) return nullptr;
    const SDL_Surface& src = *upright->pixels;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, src.w, src.h);
    void* into = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &into, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    // As SDL multiplies a colour into a picture it draws: each channel times the tint's, over 255.
    for (int y = 0; y < src.h; ++y) {
        const Uint32* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src.pixels) +
                                                             static_cast<size_t>(y) * src.pitch);
        Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into) + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < src.w; ++x) {
            const Uint32 p = from[x];
            const Uint32 a = (p >> 24) * tint.a / 255, r = ((p >> 16) & 0xFF) * tint.r / 255,
                         g = ((p >> 8) & 0xFF) * tint.g / 255, b = (p & 0xFF) * tint.b / 255;
            to[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockTexture(texture);
    Keep(key, texture, {0, 0, src.w, src.h}, false);
    return texture;
}

SDL_Texture* SpriteTextures::GetStretched(SpriteId sprite, const Picture& picture, int width, int height) {
    StretchedEntry* entry = Stretched(sprite, picture, width, height);
    return entry ? entry->texture : nullptr;
}

const Uint32* SpriteTextures::GetStretchedPremultiplied(SpriteId sprite, const Picture& picture, int width,
                                                        int height) {
    StretchedEntry* entry = Stretched(sprite, picture, width, height);
    return entry ? entry->premultiplied.data() : nullptr;
}

SpriteTextures::StretchedEntry* SpriteTextures::Stretched(SpriteId sprite, const Picture& picture, int width,
                                                          int height) {
    const SDL_Rect& part = picture.part;
    const bool own = width == part.w && height == part.h;
    const bool whole = part.x == 0 && part.y == 0 && part.w == picture.width && part.h == picture.height;
    if (!renderer || !picture.texture || (picture.opaque && !own) || width <= 0 || height <= 0 || !(whole || own))
        return nullptr;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (size > (own ? MaxOwnPremultipliedBytes : MaxStretchedBytes)) return nullptr;
    const StretchKey key{picture.texture, width, height};
    if (auto it = stretched.find(key); it != stretched.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    const Upright* upright = UprightPixels(sprite, picture);
    if (!upright) return nullptr;
    if (own) {
        // At its own size the picture needs no stretched texture, only its premultiplied pixels.
        std::vector<Uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        PremultipliedBlend::Premultiply(static_cast<const Uint32*>(upright->pixels->pixels), upright->pixels->pitch,
                                        width, height, pixels.data());
        // The copy of a part of a picture is of no use for turning or stretching it, which take it whole.
        if (!whole) ForgetUpright(picture.texture);
        auto [it, added] = stretched.emplace(key, StretchedEntry{nullptr, std::move(pixels), size, frame});
        stretchedBytes += size;
        return &it->second;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* into = nullptr;
    int pitch = 0;
    SDL_Surface* target = nullptr;
    bool made = texture && SDL_LockTexture(texture, nullptr, &into, &pitch) == 0;
    std::vector<Uint32> premultiplied;
    if (made) {
        // Stretched straight into the texture's pixels, by the stretch the renderer itself uses for a
        // picture copied at another size (linear, every pixel written, alpha too).
        target = SDL_CreateRGBSurfaceWithFormatFrom(into, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        made = target && SDL_SoftStretchLinear(upright->pixels, nullptr, target, nullptr) == 0;
        if (target) SDL_FreeSurface(target);
        if (made) {
            premultiplied.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
            PremultipliedBlend::Premultiply(static_cast<const Uint32*>(into), pitch, width, height, premultiplied.data());
        }
        SDL_UnlockTexture(texture);
    }
    if (!made) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The texture and its premultiplied copy.
    auto [it, added] = stretched.emplace(key, StretchedEntry{texture, std::move(premultiplied), 2 * size, frame});
    stretchedBytes += it->second.bytes;
    ++stretchedMade;
    return &it->second;
}

void SpriteTextures::TrimStretched() {
    if (stretchedBytes <= StretchedBudget) return;
    std::vector<std::pair<uint64_t, StretchKey>> old;
    for (auto& [key, entry] : stretched)
        if (entry.lastUsed < frame) old.emplace_back(entry.lastUsed, key);
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [used, key] : old) {
        if (stretchedBytes <= StretchedBudget) break;
        auto it = stretched.find(key);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        stretchedBytes -= it->second.bytes;
        stretched.erase(it);
    }
}

SDL_Texture* SpriteTextures::TurnInto(int width, int height) {
    // The smallest spare it fits in.
    auto best = spares.end();
    for (auto it = spares.begin(); it != spares.end(); ++it)
        if (it->width >= width && it->height >= height &&
            (best == spares.end() || it->width * it->height < best->width * best->height))
            best = it;
    if (best != spares.end()) {
        SDL_Texture* texture = best->texture;
        spareBytes -= static_cast<size_t>(best->width) * static_cast<size_t>(best->height) * 4;
        spares.erase(best);
        return texture;
    }
    auto up = [](int side) { return (side + TurnTextureStep - 1) / TurnTextureStep * TurnTextureStep; };
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, up(width), up(height));
}

void SpriteTextures::DropTurn(TurnedEntry& turn) {
    bytes -= turn.entry.bytes;
    int width = 0, height = 0;
    SDL_Texture* texture = turn.entry.picture.texture;
    turn.entry.picture.texture = nullptr;
    if (!turn.turnedHere || SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 ||
        turn.entry.bytes > SpareTurnBytes) {
        SDL_DestroyTexture(texture);
        return;
    }
    // The newest spares are the likeliest to fit the next turns (a turning picture's box grows and
    // shrinks by little at a time): the oldest make room for them.
    spares.push_back({texture, width, height});
    spareBytes += turn.entry.bytes;
    while (spareBytes > SpareTurnBytes) {
        spareBytes -= static_cast<size_t>(spares.front().width) * static_cast<size_t>(spares.front().height) * 4;
        SDL_DestroyTexture(spares.front().texture);
        spares.erase(spares.begin());
    }
}

void SpriteTextures::FreeSpares() {
    for (const Spare& spare : spares) SDL_DestroyTexture(spare.texture);
    spares.clear();
    spareBytes = 0;
}

SpriteTextures::Turned SpriteTextures::Keep(const TurnKey& key, SDL_Texture* texture, SDL_Rect box, bool turnedHere) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    int width = box.w, height = box.h;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    TurnedEntry entry;
    entry.entry.picture = {texture, box.w, box.h, false, {0, 0, box.w, box.h}};
    entry.entry.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    entry.entry.lastUsed = frame;
    entry.box = box;
    entry.turnedHere = turnedHere;
    bytes += entry.entry.bytes;
    ++(key.tint == NoTint ? turnedMade : tintedMade);
    turned.emplace(key, entry);
    return {texture, box};
}

void SpriteTextures::Free(Entry& entry) {
    if (entry.picture.texture) ForgetTurnsOf(entry.picture.texture);
    if (entry.picture.texture) SDL_DestroyTexture(entry.picture.texture);
    bytes -= entry.bytes;
    entry = {};
}

bool SpriteTextures::MakePlan(SpriteId sprite, float shownWidth, float shownHeight, const Area& shows,
                              Plan& plan) const {
    const SpriteInfo& info = sprites.Info(sprite);
    if (!sprite || info.widthPx <= 0 || info.heightPx <= 0 || broken.count(sprite.value)) return false;
    float shownW = std::abs(shownWidth), shownH = std::abs(shownHeight);
    if (!(shownW > 0 && shownH > 0) || !std::isfinite(shownW + shownH)) return false;
    // Past the cap the picture keeps its shown shape and is stretched when drawn.
    float fit = std::min(1.0f, static_cast<float>(maxSide) / std::max(shownW, shownH));
    plan.width = std::clamp(static_cast<int>(std::lround(shownW * fit)), 1, maxSide);
    plan.height = std::clamp(static_cast<int>(std::lround(shownH * fit)), 1, maxSide);
    plan.stepX = CappedStep(info.widthPx, static_cast<float>(plan.width));
    plan.stepY = CappedStep(info.heightPx, static_cast<float>(plan.height));
    plan.key = Key(sprite, plan.stepX, plan.stepY);
    plan.shows = shows;
    return true;
}

void SpriteTextures::Start(Pending& pending) {
    const SpriteInfo& info = sprites.Info(pending.sprite);
    const std::string* file = Svg(pending.sprite);
    // The job keeps its own copy of the file: nothing it reads changes while it runs.
    pending.job = rasteriser.Start(file ? *file : std::string(), info.widthPx, info.heightPx, pending.width,
                                   pending.height, format, pending.part);
}

SDL_Surface* SpriteTextures::Collect(Pending& pending) {
    if (!pending.job) Start(pending);
    return rasteriser.Take(pending.job);
}

void SpriteTextures::Prefetch(SpriteId sprite, float shownWidth, float shownHeight, bool preview,
                              const Area& shows) {
    Plan plan;
    if (!MakePlan(sprite, shownWidth, shownHeight, shows, plan)) return;
    if (auto made = textures.find(plan.key); made != textures.end()) {
        // Already made (a picture the last scene shared): kept for the frame that asks for it.
        made->second.lastUsed = frame;
        return;
    }
    if (prefetched.count(plan.key) || !Svg(sprite)) return;
    auto sharp = NewPending(sprite, plan.width, plan.height, shows);
    if (preview && plan.width * plan.height >= PreviewPixels) {
        auto quick = NewPending(sprite, std::max(1, plan.width / 2), std::max(1, plan.height / 2), shows);
        Start(*quick);
        previewing.emplace(plan.key, std::move(quick));
    } else {
        Start(*sharp);
    }
    prefetched.emplace(plan.key, std::move(sharp));
}

std::unique_ptr<SpriteTextures::Pending> SpriteTextures::NewPending(SpriteId sprite, int width, int height,
                                                                    const Area& shows) {
    auto pending = std::make_unique<Pending>();
    pending->sprite = sprite;
    pending->width = width;
    pending->height = height;
    pending->part = PartFor(shows, width, height);
    return pending;
}

void SpriteTextures::Finish(uint64_t key) {
    auto sharp = prefetched.find(key);
    const SpriteId sprite = sharp->second->sprite;
    const int width = sharp->second->width, height = sharp->second->height;
    const SDL_Rect part = sharp->second->part;
    SDL_Surface* surface = Collect(*sharp->second);
    prefetched.erase(sharp);
    // A preview not taken yet is not needed any more; its job frees it.
    previewing.erase(key);
    if (auto shown = previews.find(key); shown != previews.end()) {
        Free(shown->second);
        previews.erase(shown);
    }
    Entry entry;
    entry.lastUsed = frame;
    if (!Adopt(sprite, surface, width, height, part, entry)) return;
    // A picture that grew within its step replaces the smaller raster of that step.
    if (auto smaller = textures.find(key); smaller != textures.end()) {
        Free(smaller->second);
        smaller->second = entry;
    } else {
        textures.emplace(key, entry);
    }
}

std::optional<SpriteTextures::Picture> SpriteTextures::CollectPrefetched(SpriteId sprite, const Plan& plan) {
    auto sharp = prefetched.find(plan.key);
    if (sharp == prefetched.end()) return std::nullopt;
    if (!sharp->second->Done()) {
        // Not ready yet: a quick preview (ready, or nearly) stands in for it meanwhile.
        if (auto quick = previewing.find(plan.key); quick != previewing.end()) {
            Entry entry;
            const Pending& made = *quick->second;
            if (Adopt(sprite, Collect(*quick->second), made.width, made.height, made.part, entry))
                previews.emplace(plan.key, entry);
            previewing.erase(quick);
        }
        if (auto shown = previews.find(plan.key); shown != previews.end()) {
            previewInThisFrame = true;
            return shown->second.picture;
        }
        if (sharp->second->late && !waitForPictures) {
            previewInThisFrame = true;
            return StandIn(sprite);
        }
        if (sharp->second->grown && !waitForPictures)
            if (Picture other = StandIn(sprite); other.texture) {
                previewInThisFrame = true;
                return other;
            }
    }
    Finish(plan.key);
    return std::nullopt;
}

bool SpriteTextures::HasSize(SpriteId sprite) const {
    return std::any_of(textures.begin(), textures.end(), [&](const auto& made) { return made.first >> 32 == sprite.value; });
}

SpriteTextures::Picture SpriteTextures::StandIn(SpriteId sprite) {
    Entry* best = nullptr;
    for (auto& [key, entry] : textures)
        if (key >> 32 == sprite.value && (!best || entry.picture.width > best->picture.width)) best = &entry;
    if (!best) return {};
    best->lastUsed = frame;
    return best->picture;
}

SpriteTextures::Entry* SpriteTextures::Sharper(SpriteId sprite, const Plan& plan) {
    for (int dy = 0; dy <= ReuseSteps; ++dy)
        for (int dx = 0; dx <= ReuseSteps; ++dx) {
            auto it = textures.find(Key(sprite, plan.stepX + dx, plan.stepY + dy));
            if (it != textures.end() && Holds(it->second.picture, plan.shows)) return &it->second;
        }
    return nullptr;
}

void SpriteTextures::Expect(SpriteId sprite, float shownWidth, float shownHeight, const Area& shows) {
    Plan plan;
    if (!MakePlan(sprite, shownWidth, shownHeight, shows, plan)) return;
    // A big one is Get's to start (it may not be waited for); one made, or being made, or one that a
    // sharper picture stands for, needs nothing.
    if (static_cast<long>(plan.width) * plan.height >= PreviewPixels || textures.count(plan.key) ||
        textures.count(ExactKey(plan)) || prefetched.count(plan.key) || Sharper(sprite, plan) || !Svg(sprite))
        return;
    // A picture growing into a new step is made at the step's top size at once: growing on within the
    // step then needs no other raster.
    const bool grown = HasSize(sprite);
    const SpriteInfo& info = sprites.Info(sprite);
    auto pending = grown ? NewPending(sprite, std::max(plan.width, StepTop(info.widthPx, plan.stepX, maxSide)),
                                      std::max(plan.height, StepTop(info.heightPx, plan.stepY, maxSide)), shows)
                         : NewPending(sprite, plan.width, plan.height, shows);
    pending->grown = grown;
    Start(*pending);
    prefetched.emplace(plan.key, std::move(pending));
}

SpriteTextures::Picture SpriteTextures::Get(SpriteId sprite, float shownWidth, float shownHeight, const Area& shows) {
    Plan plan;
    if (!renderer || !MakePlan(sprite, shownWidth, shownHeight, shows, plan)) return {};
    if (auto stand = CollectPrefetched(sprite, plan)) return *stand;
    if (Picture exact = Exact(plan); exact.texture) return exact;
    Picture picture = FromSteps(sprite, plan);
    if (picture.texture && (picture.width > plan.width + 1 || picture.height > plan.height + 1)) {
        // Where frames wait for their pictures, the one made now is the one this frame draws.
        if (Settle(sprite, plan) && waitForPictures)
            if (Picture exact = Exact(plan); exact.texture) return exact;
    }
    return picture;
}

SpriteTextures::Picture SpriteTextures::Exact(const Plan& plan) {
    const uint64_t key = ExactKey(plan);
    auto made = textures.find(key);
    if (made == textures.end()) {
        // Made on other cores: frames draw the bigger raster until it is ready, and a frame that drew it
        // goes on with it, so that a picture and its shadow are alike.
        auto coming = prefetched.find(key);
        if (coming == prefetched.end()) return {};
        if (!waitForPictures) {
            auto s = settling.find(key);
            if (!coming->second->Done() || (s != settling.end() && s->second.askedIn == frame)) return {};
        }
        Finish(key);
        made = textures.find(key);
        if (made == textures.end()) return {};
    }
    made->second.lastUsed = frame;
    return made->second.picture;
}

bool SpriteTextures::Settle(SpriteId sprite, const Plan& plan) {
    if (static_cast<long>(plan.width) * plan.height >= PreviewPixels) return false;
    const uint64_t key = ExactKey(plan);
    Settling& s = settling[key];
    if (s.askedIn == frame) return false;  // asked twice in one frame: a picture and its shadow
    s.frames = s.askedIn + 1 == frame ? s.frames + 1 : 1;
    s.askedIn = frame;
    if (s.frames < SettledFrames || prefetched.count(key) || !Svg(sprite)) return false;
    // Whole: an exact raster is only made for a picture small enough to be made whole anyway.
    auto exact = NewPending(sprite, plan.width, plan.height, Area{});
    exact->grown = true;
    Start(*exact);
    prefetched.emplace(key, std::move(exact));
    return true;
}

SpriteTextures::Picture SpriteTextures::FromSteps(SpriteId sprite, const Plan& plan) {
    const SpriteInfo& info = sprites.Info(sprite);
    const int wantW = plan.width, wantH = plan.height, stepX = plan.stepX, stepY = plan.stepY;

    auto own = textures.find(Key(sprite, stepX, stepY));
    if (own != textures.end()) {
        Entry& e = own->second;
        if (e.picture.width < wantW || e.picture.height < wantH) {
            // Shown bigger than when this step was first rasterised: once more, at the step's top size.
            const int topW = std::max(wantW, StepTop(info.widthPx, stepX, maxSide));
            const int topH = std::max(wantH, StepTop(info.heightPx, stepY, maxSide));
            if (!waitForPictures && static_cast<long>(topW) * topH < PreviewPixels && Svg(sprite)) {
                // Where frames do not wait, the smaller raster (at most a step smaller) is drawn until the
                // bigger one is made on other cores.
                auto bigger = NewPending(sprite, topW, topH, plan.shows);
                bigger->grown = true;
                Start(*bigger);
                prefetched.emplace(plan.key, std::move(bigger));
                previewInThisFrame = true;
                e.lastUsed = frame;
                return e.picture;
            }
            Entry bigger;
            if (!Rasterise(sprite, topW, topH, plan.shows, bigger)) return {};
            Free(e);
            e = bigger;
        } else if (!Holds(e.picture, plan.shows)) {
            // Made for a part that no longer shows all there is (it moved, or it shows twice): whole now.
            Entry whole;
            if (!Rasterise(sprite, e.picture.width, e.picture.height, Area{}, whole)) return {};
            Free(e);
            e = whole;
        }
        e.lastUsed = frame;
        return e.picture;
    }
    // A sharper picture already made (a shrinking animation) is good enough.
    if (Entry* sharper = Sharper(sprite, plan)) {
        sharper->lastUsed = frame;
        return sharper->picture;
    }
    if (!waitForPictures && wantW * wantH >= PreviewPixels && Svg(sprite)) {
        // A big picture first shown in the middle of a scene (the show's dark screen): rasterising it
        // here would hold the frame up for longer than a frame, which is seen; a frame or two without
        // it is not.
        auto late = NewPending(sprite, wantW, wantH, plan.shows);
        late->late = true;
        Start(*late);
        prefetched.emplace(plan.key, std::move(late));
        previewInThisFrame = true;
        return StandIn(sprite);
    }
    Entry entry;
    if (!Rasterise(sprite, wantW, wantH, plan.shows, entry)) return {};
    entry.lastUsed = frame;
    textures.emplace(Key(sprite, stepX, stepY), entry);
    return entry.picture;
}

bool SpriteTextures::PrefetchReady() const {
    for (auto& [key, pending] : prefetched)
        if (!previewing.count(key) && !previews.count(key) && !pending->Done()) return false;
    return true;
}

bool SpriteTextures::AdoptReady() {
    if (!renderer) return false;
    for (auto& [key, pending] : prefetched)
        if (!pending->late && !previewing.count(key) && !previews.count(key) && pending->Done()) {
            Finish(key);
            return true;
        }
    return false;
}

void SpriteTextures::AwaitRasterised(double seconds) {
    // Counted before looking, so a picture made in between ends the wait at once.
    const uint64_t seen = rasteriser.Completed();
    if (!PrefetchReady()) rasteriser.AwaitCompleted(seen, seconds);
}

void SpriteTextures::FreeUnused() {
    RetireUnused();
    while (FreeOneUnused()) {
    }
}

void SpriteTextures::RetireUnused() {
    // Pictures the last scene's frames were making for themselves are not needed any more either.
    // So are the sizes growing pictures went past before theirs were made.
    std::erase_if(prefetched, [](const auto& pending) { return pending.second->late || pending.second->grown; });
    // The spare textures kept for the last scene's turns are few and small: they go at once.
    FreeSpares();
    // EndFrame has moved `frame` on past the frame last drawn: what that frame drew is older than `frame`.
    retiredBefore = frame;
}

bool SpriteTextures::FreeOneUnused() {
    if (!retiredBefore) return false;
    // Freeing a big picture hands its memory back to the system, which can take a few milliseconds
    // while other threads rasterise: one at a time, turned ones first (freeing an upright frees its turns).
    for (auto it = turned.begin(); it != turned.end(); ++it)
        if (it->second.entry.lastUsed < retiredBefore) {
            SDL_DestroyTexture(it->second.entry.picture.texture);
            bytes -= it->second.entry.bytes;
            turned.erase(it);
            return true;
        }
    for (auto it = textures.begin(); it != textures.end(); ++it)
        if (it->second.lastUsed < retiredBefore) {
            Free(it->second);
            textures.erase(it);
            return true;
        }
    retiredBefore = 0;
    return false;
}

void SpriteTextures::EndFrame() {
    previewInLastFrame = previewInThisFrame;
    previewInThisFrame = false;
    // The frame that needed the previews is drawn: now the sharp pictures may have the cores.
    for (auto& [key, pending] : prefetched)
        if (!pending->job) Start(*pending);
    // Sharp pictures that came in replace their previews, even where no frame asks for them any more.
    std::vector<uint64_t> ready;
    for (auto& [key, entry] : previews)
        if (auto sharp = prefetched.find(key); sharp == prefetched.end() || sharp->second->Done()) ready.push_back(key);
    for (uint64_t key : ready) {
        if (prefetched.count(key)) {
            Finish(key);
        } else {
            Free(previews[key]);
            previews.erase(key);
        }
    }
#ifdef __GLIBC__
    // Rasterising leaves freed scratch memory in the heaps of the threads that did it: handed back once
    // the pictures being made are all in, it does not pile up. Not while more are coming (a growing
    // picture's next sizes): handed back then, the memory of the sizes just freed came back as fresh
    // pages for the next textures, and faulting those in was most of such a frame's time.
    if (rasterised != rasterisedAtLastTrim && prefetched.empty() && previewing.empty()) {
        malloc_trim(0);
        rasterisedAtLastTrim = rasterised;
    }
#endif
    TrimStretched();
    // Sizes not asked for in this frame have stopped settling.
    std::erase_if(settling, [this](const auto& s) { return s.second.askedIn < frame; });
    if (bytes > budget) {
        // Turned pictures go first, the oldest first: they are quicker to make again than a raster.
        std::vector<std::pair<uint64_t, TurnKey>> oldTurns;
        for (auto& [key, turn] : turned)
            if (turn.entry.lastUsed < frame) oldTurns.emplace_back(turn.entry.lastUsed, key);
        std::sort(oldTurns.begin(), oldTurns.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [used, key] : oldTurns) {
            if (bytes <= budget) break;
            auto it = turned.find(key);
            DropTurn(it->second);
            turned.erase(it);
        }
    }
    if (bytes > budget) {
        std::vector<std::pair<uint64_t, uint64_t>> old;  // last used, key
        for (auto& [key, entry] : textures)
            if (entry.lastUsed < frame) old.emplace_back(entry.lastUsed, key);
        std::sort(old.begin(), old.end());
        for (auto& [used, key] : old) {
            if (bytes <= budget) break;
            auto it = textures.find(key);
            Free(it->second);
            textures.erase(it);
        }
    }
    ++frame;
}

}  // namespace lh
