// SVG pictures stretched to any size, and big ones rasterised in bands that join without a seam.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "Assets.h"
#include "SvgRasteriser.h"

namespace lh::test {

namespace {

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[static_cast<size_t>(y) * s->pitch / 4 + x];
}

int ChannelDifference(Uint32 a, Uint32 b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

// How many pixels of two same-sized pictures differ by more than `tolerance` on a channel.
int DifferingPixels(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) count += ChannelDifference(Pixel(a, x, y), Pixel(b, x, y)) > tolerance;
    return count;
}

// How many pixels of a row differ by more than `tolerance` from the row above.
int RowChange(const SDL_Surface* s, int y, int tolerance) {
    int count = 0;
    for (int x = 0; x < s->w; ++x) count += ChannelDifference(Pixel(s, x, y), Pixel(s, x, y - 1)) > tolerance;
    return count;
}

// The threads this process runs now.
int ThreadCount() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

const std::string Picture =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"0 0 300 200\">"
    "<rect width=\"300\" height=\"200\" fill=\"#336699\"/>"
    "<circle cx=\"150\" cy=\"100\" r=\"77.3\" fill=\"#ff8800\" opacity=\"0.7\"/></svg>";

// The picture with every `stroke-dasharray` attribute replaced by `replacement`.
std::string Undashed(std::string svg, const std::string& replacement) {
    const std::string key = "stroke-dasharray=\"";
    for (size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + replacement.size())) {
        size_t end = svg.find('"', at + key.size());
        if (end == std::string::npos) break;
        svg.replace(at, end + 1 - at, replacement);
    }
    return svg;
}

// Pixels where `dashed` shows something that `solid` (the same picture with whole outlines) has not, more
// than a pixel away from anywhere the whole outlines paint over `bare` (the picture without them).
int StrayPixels(const SDL_Surface* dashed, const SDL_Surface* solid, const SDL_Surface* bare) {
    int count = 0;
    for (int y = 0; y < dashed->h; ++y)
        for (int x = 0; x < dashed->w; ++x) {
            if (ChannelDifference(Pixel(dashed, x, y), Pixel(solid, x, y)) <= 48) continue;
            bool outline = false;
            for (int v = std::max(0, y - 1); v <= std::min(dashed->h - 1, y + 1) && !outline; ++v)
                for (int u = std::max(0, x - 1); u <= std::min(dashed->w - 1, x + 1) && !outline; ++u)
                    outline = ChannelDifference(Pixel(solid, u, v), Pixel(bare, u, v)) > 8;
            count += !outline;
        }
    return count;
}

}  // namespace

TEST(SvgRasteriser, DashedOutlinesStayOnTheirShapeAtEverySize) {
    // The loader strokes the piece of a dashed outline that runs up to the path's end from points whose
    // directions it never worked out, so wherever that piece holds more than one segment it draws long
    // straight lines out of the shape, from whatever the memory held. Filling new memory with a pattern
    // makes those leftovers the same on every run instead of a matter of luck.
#if defined(__GLIBC__)
    mallopt(M_PERTURB, 0x3f);
#endif
    int dashedPictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LH_BUILD_ASSETS) + "/sprites")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path());
        const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (svg.find("stroke-dasharray") == std::string::npos) continue;
        ++dashedPictures;
        auto size = SvgSize(svg);
        ASSERT_TRUE(size) << entry.path();
        const auto [naturalWidth, naturalHeight] = *size;
        const std::string solid = Undashed(svg, ""), bare = Undashed(svg, "stroke-opacity=\"0\"");
        // From a small phone's thumbnail to a picture shown three times its size on a big screen.
        for (int longest = 36; longest <= 456; longest += 28) {
            const float scale = longest / std::max(naturalWidth, naturalHeight);
            const int width = std::max(1, static_cast<int>(naturalWidth * scale + 0.5f));
            const int height = std::max(1, static_cast<int>(naturalHeight * scale + 0.5f));
            SDL_Surface* pictures[] = {SvgRasteriser::Rasterise(svg, naturalWidth, naturalHeight, width, height),
                                       SvgRasteriser::Rasterise(solid, naturalWidth, naturalHeight, width, height),
                                       SvgRasteriser::Rasterise(bare, naturalWidth, naturalHeight, width, height)};
            for (SDL_Surface* p : pictures) ASSERT_TRUE(p && p->w == width && p->h == height) << entry.path();
            EXPECT_EQ(StrayPixels(pictures[0], pictures[1], pictures[2]), 0)
                << entry.path().filename() << " at " << width << "x" << height;
            for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
        }
    }
#if defined(__GLIBC__)
    mallopt(M_PERTURB, 0);
#endif
    EXPECT_GT(dashedPictures, 0) << "the sprites folder was not found";
}

TEST(SvgRasteriser, ManyPicturesAtOnceRunOnNoMoreThreadsThanAskedAndComeOutWhole) {
    // Big and small ones, so some are cut in bands and all of them queue behind the threads.
    const int threads = 3;
    const int baseline = ThreadCount();
    SvgRasteriser rasteriser(threads);
    struct Asked {
        int width, height;
        SvgRasteriser::Handle job;
    };
    std::vector<Asked> asked;
    for (int i = 0; i < 12; ++i) {
        int width = i % 2 ? 900 : 120, height = i % 2 ? 600 : 80;
        asked.push_back({width, height, rasteriser.Start(Picture, 300, 200, width, height)});
    }
    // The caller is one of the threads while it waits: the rasteriser adds at most the others.
    int most = ThreadCount();
    for (bool all = false; !all;) {
        all = true;
        for (const Asked& a : asked) all = all && SvgRasteriser::Done(a.job);
        most = std::max(most, ThreadCount());
        if (!all && !rasteriser.HelpOnce()) SDL_Delay(1);
    }
    EXPECT_LE(most - baseline, threads - 1);
    for (const Asked& a : asked) {
        SDL_Surface* made = rasteriser.Take(a.job);
        SDL_Surface* alone = SvgRasteriser::Rasterise(Picture, 300, 200, a.width, a.height);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(alone, nullptr);
        ASSERT_EQ(made->w, a.width);
        ASSERT_EQ(made->h, a.height);
        EXPECT_EQ(DifferingPixels(made, alone, 8), 0) << a.width << "x" << a.height;
        EXPECT_EQ(rasteriser.Take(a.job), nullptr) << "a picture is handed out once";
        SDL_FreeSurface(made);
        SDL_FreeSurface(alone);
    }
}

TEST(SvgRasteriser, StretchedRootFillsTheAskedSizeOrBand) {
    struct Case {
        const char* name;
        std::string svg;
        int top, rows;
        std::string expected;
        int left = 0, cols = -1;
    };
    const Case cases[] = {
        {"size replaced, other attributes and the view box kept",
         "<svg xmlns=\"x\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\"><g/></svg>", 0, -1,
         "<svg xmlns=\"x\" width=\"80\" height=\"10\" preserveAspectRatio=\"none\" viewBox=\"0 0 40 20\"><g/></svg>"},
        {"no view box: the picture's own size becomes one; an old aspect rule and single quotes go",
         "<?xml version='1.0'?>\n<svg width='40px' preserveAspectRatio='xMidYMid' height = '20'>x</svg>", 0, -1,
         "<?xml version='1.0'?>\n<svg width=\"80\" height=\"10\" preserveAspectRatio=\"none\" "
         "viewBox=\"0 0 40 20\">x</svg>"},
        {"a band is a slice of the view box, commas allowed",
         "<svg width=\"40\" height=\"20\" viewBox=\"10,20,40,20\"></svg>", 5, 2,
         "<svg width=\"80\" height=\"2\" preserveAspectRatio=\"none\" viewBox=\"10 30 40 4\"></svg>"},
        {"a part is a slice both ways", "<svg width=\"40\" height=\"20\" viewBox=\"10,20,40,20\"></svg>", 5, 2,
         "<svg width=\"8\" height=\"2\" preserveAspectRatio=\"none\" viewBox=\"20 30 4 4\"></svg>", 20, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgRasteriser::Stretched(c.svg, 40, 20, 80, 10, c.top, c.rows, c.left, c.cols), c.expected) << c.name;
}

TEST(SvgRasteriser, BandsJoinIntoTheSamePictureAsOneRasterisation) {
    // Curves, a diagonal and a gradient cross every band edge.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"0 0 300 200\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#102030\"/>"
        "<stop offset=\"1\" stop-color=\"#f0e0d0\"/></linearGradient></defs>"
        "<rect width=\"300\" height=\"200\" fill=\"url(#g)\"/>"
        "<circle cx=\"150\" cy=\"100\" r=\"77.3\" fill=\"#ff8800\" opacity=\"0.7\"/>"
        "<path d=\"M0 0 L300 200 L280 200 Z\" fill=\"#0000ff\"/></svg>";
    const int width = 900, height = 611;  // past the band size, and rows that do not divide evenly
    ASSERT_GE(width * height, SvgRasteriser::BandPixels);
    SDL_Surface* banded = SvgRasteriser::Rasterise(svg, 300, 200, width, height);
    std::string whole = SvgRasteriser::Stretched(svg, 300, 200, width, height);
    SDL_RWops* source = SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size()));
    SDL_Surface* single = IMG_LoadSizedSVG_RW(source, width, height);
    SDL_RWclose(source);
    ASSERT_NE(banded, nullptr);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(banded->w, width);
    ASSERT_EQ(banded->h, height);
    ASSERT_EQ(single->format->format, banded->format->format);
    // Along slanted edges one long rasterisation drifts by a fraction of a pixel that each band starts
    // afresh, so edge pixels may differ a little; everything else is the same.
    EXPECT_LT(DifferingPixels(banded, single, 8), width * height / 100);
    // And no seam: where one band meets the next, rows change no more than in the single picture.
    for (int y = 1; y < height; ++y) EXPECT_LE(RowChange(banded, y, 8), RowChange(single, y, 8) + 6) << "row " << y;
    SDL_FreeSurface(banded);
    SDL_FreeSurface(single);
}

TEST(SvgRasteriser, APartIsThePixelsOfTheWholePictureWhereItLies) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"0 0 300 200\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"300\" y2=\"200\" gradientUnits=\"userSpaceOnUse\">"
        "<stop offset=\"0\" stop-color=\"#102030\"/><stop offset=\"1\" stop-color=\"#f0e0d0\"/></linearGradient></defs>"
        "<rect width=\"300\" height=\"200\" fill=\"url(#g)\"/>"
        "<circle cx=\"150\" cy=\"100\" r=\"77.3\" fill=\"#ff8800\" opacity=\"0.7\"/>"
        "<path d=\"M0 0 L300 200 L280 200 Z\" fill=\"#0000ff\"/></svg>";
    const int width = 900, height = 611;
    SDL_Surface* whole = SvgRasteriser::Rasterise(svg, 300, 200, width, height);
    ASSERT_NE(whole, nullptr);
    struct Case {
        const char* name;
        SDL_Rect part;
        SDL_Rect made;  // what comes out, in px of the whole
    };
    const Case cases[] = {
        {"a middle part, in bands", {137, 61, 500, 420}, {137, 61, 500, 420}},
        {"a corner, in one piece", {851, 0, 49, 21}, {851, 0, 49, 21}},
        {"a column", {0, 0, 7, 611}, {0, 0, 7, 611}},
        {"all of it", {0, 0, 900, 611}, {0, 0, 900, 611}},
        {"one past the edge: the whole", {800, 0, 101, 611}, {0, 0, 900, 611}},
        {"empty: the whole", {10, 10, 0, 5}, {0, 0, 900, 611}},
    };
    for (const Case& c : cases) {
        SDL_Surface* made = SvgRasteriser::Rasterise(svg, 300, 200, width, height, SDL_PIXELFORMAT_RGBA32, c.part);
        ASSERT_NE(made, nullptr) << c.name;
        ASSERT_EQ(made->w, c.made.w) << c.name;
        ASSERT_EQ(made->h, c.made.h) << c.name;
        int differing = 0, worst = 0;
        for (int y = 0; y < made->h; ++y)
            for (int x = 0; x < made->w; ++x) {
                int d = ChannelDifference(Pixel(made, x, y), Pixel(whole, c.made.x + x, c.made.y + y));
                differing += d > 8;
                worst = std::max(worst, d);
            }
        // Slanted edges may land a fraction of a pixel apart (as in bands); nothing shifts or goes missing.
        EXPECT_LE(differing, made->w * made->h / 100 + 2) << c.name;
        EXPECT_LT(worst, 64) << c.name;
        SDL_FreeSurface(made);
    }
    SDL_FreeSurface(whole);
}

TEST(SvgRasteriser, BrokenPicturesGiveNothingOrAnEmptyPictureAndNoCrash) {
    // Files that pass the sprite store's check (a root with a size) but are broken inside, big enough to
    // be rasterised in bands.
    for (const char* svg :
         {"<svg width=\"10\" height=\"10\"><rect width=", "<svg width=\"10\" height=\"10\">\x01\x02\xff",
          "<svg width=\"10\" height=\"10\"><path d=\"M 0 0 L\"/><circle r=\"-4\"/></svg>"}) {
        SDL_Surface* s = SvgRasteriser::Rasterise(svg, 10, 10, 700, 700);
        if (s) {
            EXPECT_EQ(s->w, 700) << svg;
            EXPECT_EQ(s->h, 700) << svg;
            SDL_FreeSurface(s);
        }
    }
}

}  // namespace lh::test
