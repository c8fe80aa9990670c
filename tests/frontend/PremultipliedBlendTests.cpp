// The premultiplied blend must give what SDL's own blend of the straight picture gives, pixel for pixel
// within rounding, and touch nothing outside the rectangle it blends.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "PremultipliedBlend.h"

namespace lh::test {

namespace {

// A picture in `format`, its pixels made by `pixel(x, y)`.
template <class Pixel>
SDL_Surface* Picture(int width, int height, Uint32 format, Pixel pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    for (int y = 0; s && y < height; ++y)
        for (int x = 0; x < width; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = pixel(x, y);
    return s;
}

Uint32 At(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

int WorstColourDifference(Uint32 a, Uint32 b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

}  // namespace

// A table of source pixels (solid, clear, half and faint alpha, bright and dark colours) over a table of
// target pixels, blended into a rectangle inside a bigger target whose width leaves a tail of 1-3 pixels
// after the groups of eight and four: the colours as SDL's blend gives them (within the painter tests'
// 2), the plain C sums exactly the AVX2 and SSE2 ones (13 px: eight, four and one), nothing outside the
// rectangle changed, and a blend over a picture apart from the target what the blend in place gives.
TEST(PremultipliedBlend, BlendsAsSdlBlendsTheStraightPicture) {
    const Uint32 sources[] = {0xFFFF0000, 0x00000000, 0x00FFFFFF, 0x80FFFFFF, 0x80102030, 0x01FFFFFF,
                              0xFEFFFFFF, 0x40FF8000, 0xC000FF80, 0x7F7F7F7F, 0xFF000000, 0x10FFFFFF};
    const Uint32 targets[] = {0xFF000000, 0xFFFFFFFF, 0x00336699, 0xFF808080, 0x00FF00FF};
    const int sourcesCount = static_cast<int>(std::size(sources)), targetsCount = static_cast<int>(std::size(targets));
    for (int width : {1, 4, 7, 13}) {
        const int height = 6;
        SDL_Surface* source = Picture(width, height, SDL_PIXELFORMAT_ARGB8888,
                                      [&](int x, int y) { return sources[(x + y * 5) % sourcesCount]; });
        // The rectangle lies at (3, 2) of a target 6 px wider and 5 px taller than it.
        auto background = [&](int x, int y) { return targets[(x * 3 + y) % targetsCount]; };
        SDL_Surface* bySdl = Picture(width + 6, height + 5, SDL_PIXELFORMAT_RGB888, background);
        SDL_Surface* bySse = Picture(width + 6, height + 5, SDL_PIXELFORMAT_RGB888, background);
        SDL_Surface* byPlain = Picture(width + 6, height + 5, SDL_PIXELFORMAT_RGB888, background);
        ASSERT_TRUE(source && bySdl && bySse && byPlain) << SDL_GetError();
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        SDL_Rect at{3, 2, width, height};
        // The blank target's rows all lie over the same row of the background.
        SDL_Surface* under =
            Picture(width, 1, SDL_PIXELFORMAT_RGB888, [&](int x, int) { return background(x + 3, 4); });
        ASSERT_TRUE(under) << SDL_GetError();
        ASSERT_EQ(SDL_BlitSurface(source, nullptr, bySdl, &at), 0) << SDL_GetError();
        std::vector<Uint32> premultiplied(static_cast<size_t>(width) * height);
        PremultipliedBlend::Premultiply(static_cast<const Uint32*>(source->pixels), source->pitch, width, height,
                                        premultiplied.data());
        const int pitch = bySse->pitch / 4;
        PremultipliedBlend::Over(premultiplied.data(), width, static_cast<Uint32*>(bySse->pixels) + 2 * pitch + 3,
                                 pitch, width, height);
        Uint32* plainAt = static_cast<Uint32*>(byPlain->pixels) + 2 * pitch + 3;
        PremultipliedBlend::OverPlain(premultiplied.data(), width, plainAt, pitch, plainAt, pitch, width, height);
        // Blended over a picture apart from the target (the layer under a bubble), onto a blank one.
        std::vector<Uint32> onto(static_cast<size_t>(width) * height, 0);
        PremultipliedBlend::OverOnto(premultiplied.data(), width, static_cast<const Uint32*>(under->pixels), 0,
                                     onto.data(), width, width, height);
        int worst = 0;
        for (int y = 0; y < height + 5; ++y)
            for (int x = 0; x < width + 6; ++x) {
                EXPECT_EQ(At(bySse, x, y), At(byPlain, x, y)) << width << " wide, at " << x << "," << y;
                const bool inside = x >= 3 && x < 3 + width && y >= 2 && y < 2 + height;
                if (!inside) {
                    EXPECT_EQ(At(bySse, x, y), background(x, y)) << "outside, at " << x << "," << y;
                    continue;
                }
                const Uint32 s = At(source, x - 3, y - 2);
                // A clear pixel leaves the target as it was, a solid one replaces it, exactly.
                if ((s >> 24) == 0) {
                    EXPECT_EQ(At(bySse, x, y) & 0xFFFFFF, background(x, y) & 0xFFFFFF);
                } else if ((s >> 24) == 255) {
                    EXPECT_EQ(At(bySse, x, y) & 0xFFFFFF, s & 0xFFFFFF);
                }
                worst = std::max(worst, WorstColourDifference(At(bySse, x, y), At(bySdl, x, y)));
            }
        // Over the one background row, each pixel as the in-place blend gives it over the same target pixel.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Uint32 alone = background(x + 3, 4);
                PremultipliedBlend::Over(&premultiplied[static_cast<size_t>(y) * width + x], 1, &alone, 1, 1, 1);
                EXPECT_EQ(onto[static_cast<size_t>(y) * width + x], alone) << "blended apart, at " << x << "," << y;
            }
        EXPECT_LE(worst, 2) << width << " wide";
        for (SDL_Surface* s : {source, bySdl, bySse, byPlain, under}) SDL_FreeSurface(s);
    }
}

}  // namespace lh::test
