// The painter's frames as a window sees them one after another: what it keeps from earlier frames (the
// still part at the back, pictures under an opaque one left out) must never show, and a picture turned by
// less than a pixel does not call for a new frame.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MemoryAssets.h"
#include "SdlPainter.h"
#include "SvgRasteriser.h"

namespace lh::test {

namespace {

constexpr int Width = 160, Height = 90;  // 9 px to a world unit

// Four coloured bands, so a backdrop drawn from the wrong spot shows.
const char* BackdropSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"200\">"
    "<rect width=\"100\" height=\"200\" fill=\"#2060c0\"/><rect x=\"100\" width=\"100\" height=\"200\" "
    "fill=\"#40a040\"/><rect x=\"200\" width=\"100\" height=\"200\" fill=\"#e0c020\"/><rect x=\"300\" "
    "width=\"100\" height=\"200\" fill=\"#c04080\"/></svg>";
const char* DarkSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect width=\"100\" "
                   "height=\"100\" fill=\"#10142a\"/></svg>";
const char* BallSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><circle cx=\"50\" "
                   "cy=\"50\" r=\"45\" fill=\"#ff3010\"/></svg>";
// A see-through veil of its own, as the show's is: its alpha is in its pixels.
const char* HazeSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect width=\"100\" "
    "height=\"100\" fill=\"#301040\" fill-opacity=\"0.55\"/></svg>";
const char* BarSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"20\"><rect width=\"100\" "
                  "height=\"20\" fill=\"#ffffff\"/></svg>";

// A software renderer on a picture in the pixel format of an X11 window.
struct Target {
    explicit Target(int width = Width, int height = Height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

class PainterTest : public testing::Test {
protected:
    void SetUp() override {
        assets.files["sprites/backdrop.svg"] = BackdropSvg;
        assets.files["sprites/dark.svg"] = DarkSvg;
        assets.files["sprites/ball.svg"] = BallSvg;
        assets.files["sprites/bar.svg"] = BarSvg;
        assets.files["sprites/haze.svg"] = HazeSvg;
        for (const char* name : {"backdrop", "dark", "ball", "bar", "haze"}) ids.push_back(sprites.Find(name));
    }
    // The backdrop covers the screen (18 x 10 units) with room to spare.
    DrawItem Backdrop(float x = 0) const { return {ids[0], {x, 0}, {24, 12}}; }
    DrawItem Veil(float alpha) const { return {ids[1], {0, 0}, {20, 12}, 0, {1, 1, 1, alpha}}; }
    DrawItem BallAt(float x, float y, float size = 2) const { return {ids[2], {x, y}, {size, size}}; }
    DrawItem BarTurned(float angle) const { return {ids[3], {0, 0}, {6, 1.2f}, angle}; }
    DrawItem Haze() const { return {ids[4], {0, 0}, {20, 12}}; }
    // 54 px across: its corners are 38 px from its middle, its rim 24.
    DrawItem BallTurned(float angle) const { return {ids[2], {0, 0}, {6, 6}, angle}; }

    // A dozen small balls spread over the screen, rising together as the show's bubbles do.
    std::vector<DrawList> Rising() const {
        std::vector<DrawList> frames;
        for (int frame = 0; frame < 3; ++frame) {
            DrawList& list = frames.emplace_back();
            list.items.push_back(Backdrop());
            for (int i = 0; i < 12; ++i)
                list.items.push_back(BallAt(-7 + 14.0f * static_cast<float>(i % 4) / 3,
                                            -3.5f + 3.0f * static_cast<float>(i / 4) + 0.3f * frame, 0.8f));
        }
        return frames;
    }

    std::unique_ptr<SdlPainter> Painter(const Target& target) {
        auto painter = std::make_unique<SdlPainter>(target.renderer, sprites, assets);
        painter->SetTargetFormat(SDL_PIXELFORMAT_RGB888);
        return painter;
    }

    MemoryAssets assets;
    SpriteStore sprites{assets};
    std::vector<SpriteId> ids;
};

// The most any colour channel of a pixel differs between the two targets' pictures.
int WorstChannelDifference(const Target& a, const Target& b) {
    int worst = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(static_cast<int>((a.At(x, y) >> shift) & 0xFF) -
                                                 static_cast<int>((b.At(x, y) >> shift) & 0xFF)));
    return worst;
}

DrawList Frame(std::vector<DrawItem> items) {
    DrawList list;
    list.items = std::move(items);
    return list;
}

}  // namespace

// Each run of frames is drawn by one painter, and by another that draws only what changed onto the picture
// the frame before left; the last frame of both must come out exactly as a fresh painter draws that frame
// alone.
TEST_F(PainterTest, FramesAfterOthersShowWhatAFirstFrameWould) {
    ASSERT_EQ(ids.size(), 5u);
    DrawList moved = Frame({Backdrop(), BallAt(1, 1)});
    moved.cameraCenter = {2, 0};
    DrawList bluer = Frame({BallAt(0, 0)});
    bluer.clear = {0.2f, 0.3f, 0.9f, 1};
    const struct Run {
        const char* what;
        std::vector<DrawList> frames;
    } runs[] = {
        {"a ball crossing a still backdrop",
         {Frame({Backdrop(), BallAt(-6, 0)}), Frame({Backdrop(), BallAt(-5, 0)}), Frame({Backdrop(), BallAt(-4, 0)}),
          Frame({Backdrop(), BallAt(-3, 0)})}},
        {"the dark veil comes up over a still level and bubbles rise above it",
         {Frame({Backdrop(), BallAt(2, 0)}), Frame({Backdrop(), BallAt(2, 0), Veil(0.8f), BallAt(-3, -4)}),
          Frame({Backdrop(), BallAt(2, 0), Veil(0.8f), BallAt(-3, -3)}),
          Frame({Backdrop(), BallAt(2, 0), Veil(0.8f), BallAt(-3, -2)})}},
        {"a picture under still ones starts moving",
         {Frame({Backdrop(), BallAt(0, 0), BallAt(3, 0)}), Frame({Backdrop(), BallAt(0, 0), BallAt(3, 0)}),
          Frame({Backdrop(), BallAt(0, 1), BallAt(3, 0)}), Frame({Backdrop(), BallAt(0, 2), BallAt(3, 0)})}},
        {"the backdrop scrolls under a still ball",
         {Frame({Backdrop(0), BallAt(0, 0)}), Frame({Backdrop(0.5f), BallAt(0, 0)}),
          Frame({Backdrop(1), BallAt(0, 0)})}},
        {"pictures go, the clear colour shows again",
         {Frame({Backdrop(), BallAt(0, 0), BallAt(4, 0)}), Frame({Backdrop(), BallAt(0, 0), BallAt(4, 0)}),
          Frame({Backdrop(), BallAt(0, 0)}), Frame({BallAt(0, 0)})}},
        {"the camera moves over still pictures",
         {Frame({Backdrop(), BallAt(1, 1)}), Frame({Backdrop(), BallAt(1, 1)}), moved}},
        {"another clear colour under the same picture",
         {Frame({BallAt(0, 0)}), Frame({BallAt(0, 0)}), bluer}},
        {"the veil fades while everything else stays",
         {Frame({Backdrop(), Veil(0.2f)}), Frame({Backdrop(), Veil(0.2f)}), Frame({Backdrop(), Veil(0.5f)})}},
        {"two balls far apart move while a turned bar stays between them",
         {Frame({Backdrop(), BallAt(-7, -3), BarTurned(30), BallAt(7, 3)}),
          Frame({Backdrop(), BallAt(-6.5f, -3), BarTurned(30), BallAt(7, 2.5f)}),
          Frame({Backdrop(), BallAt(-6, -3), BarTurned(30), BallAt(7, 2)})}},
        {"a turning bar under a still ball",
         {Frame({Backdrop(), BarTurned(0), BallAt(0.5f, 0)}), Frame({Backdrop(), BarTurned(15), BallAt(0.5f, 0)}),
          Frame({Backdrop(), BarTurned(40), BallAt(0.5f, 0)})}},
        {"a round picture turns beside a ball that moves round it (only its rim shows the turn)",
         {Frame({Backdrop(), BallTurned(0), BallAt(3.4f, 0, 1)}), Frame({Backdrop(), BallTurned(20), BallAt(3.4f, 0.6f, 1)}),
          Frame({Backdrop(), BallTurned(45), BallAt(3.2f, 1.2f, 1)}),
          Frame({Backdrop(), BallTurned(80), BallAt(2.9f, 1.8f, 1)})}},
        {"a ball comes, another goes, on no backdrop",
         {Frame({BallAt(-5, 0), BallAt(0, 0)}), Frame({BallAt(-5, 0), BallAt(3, 2), BallAt(0, 0)}),
          Frame({BallAt(3, 2), BallAt(0, 0)})}},
        {"balls move under a still veil while others rise above it",
         {Frame({Backdrop(), BallAt(-4, 3), BallAt(4, 3), Veil(0.6f), BallAt(-3, -4), BallAt(3, -3)}),
          Frame({Backdrop(), BallAt(-4.2f, 3), BallAt(4, 3.3f), Veil(0.6f), BallAt(-3, -3.6f), BallAt(3, -2.6f)}),
          Frame({Backdrop(), BallAt(-4.4f, 3), BallAt(4, 3.6f), Veil(0.6f), BallAt(-3, -3.2f), BallAt(3, -2.2f)}),
          Frame({Backdrop(), BallAt(-4.6f, 3), BallAt(4, 3.3f), Veil(0.6f), BallAt(-3, -2.8f), BallAt(3, -1.8f)})}},
        {"the ball moving under the veil is gone",
         {Frame({Backdrop(), BallAt(-4, 3), Veil(0.6f), BallAt(3, -3)}),
          Frame({Backdrop(), BallAt(-4, 3.4f), Veil(0.6f), BallAt(3, -2.6f)}),
          Frame({Backdrop(), Veil(0.6f), BallAt(3, -2.2f)})}},
        {"a dozen balls rise at once, each in a rectangle of its own", Rising()},
        {"balls move under a see-through haze while others rise above it",
         {Frame({Backdrop(), BallAt(-4, 3), BallAt(4, 3), Haze(), BallAt(-3, -4), BallAt(3, -3, 1.3f)}),
          Frame({Backdrop(), BallAt(-4.2f, 3), BallAt(4, 3.3f), Haze(), BallAt(-3, -3.6f), BallAt(3, -2.6f, 1.3f)}),
          Frame({Backdrop(), BallAt(-4.4f, 3), BallAt(4, 3.6f), Haze(), BallAt(-3, -3.2f), BallAt(3, -2.2f, 1.3f)}),
          Frame(
              {Backdrop(), BallAt(-4.6f, 3), BallAt(4, 3.3f), Haze(), BallAt(-3, -2.8f), BallAt(2.9f, -1.8f, 1.3f)})}},
        {"the haze over no backdrop, a ball under it moving off the screen",
         {Frame({BallAt(7.5f, 0), Haze(), BallAt(-3, -4)}), Frame({BallAt(8.3f, 0), Haze(), BallAt(-3, -3.6f)}),
          Frame({BallAt(9.1f, 0.2f), Haze(), BallAt(-3.1f, -3.2f)})}},
        {"a ball leaves the screen",
         {Frame({Backdrop(), BallAt(8.5f, 0)}), Frame({Backdrop(), BallAt(9.5f, 0)}),
          Frame({Backdrop(), BallAt(11, 0)})}},
    };
    uint64_t drawnDirectly = 0, mendedInMirror = 0;
    for (const Run& run : runs) {
        Target kept, partly, fresh, straight;
        ASSERT_NE(kept.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(fresh.renderer, nullptr) << SDL_GetError();
        auto painter = Painter(kept);
        auto changes = Painter(partly);
        // The window's way in software: what changed drawn straight on the target's picture.
        auto direct = Painter(straight);
        std::vector<SDL_Rect> changed;
        for (const DrawList& frame : run.frames) {
            painter->Draw(frame, Width, Height);
            changes->DrawChanged(frame, Width, Height, &frame == &run.frames.front(), changed);
            SDL_RenderFlush(partly.renderer);
            direct->DrawDirectlyOn(straight.surface);
            direct->DrawChanged(frame, Width, Height, &frame == &run.frames.front(), changed);
            SDL_RenderFlush(straight.renderer);
        }
        drawnDirectly += direct->DrawnDirectly();
        mendedInMirror += direct->MendedInMirror();
        Painter(fresh)->Draw(run.frames.back(), Width, Height);
        EXPECT_LE(WorstChannelDifference(straight, fresh), 2) << run.what << ", drawn straight on the picture";
        for (const Target* drawn : {&kept, &partly}) {
            int wrong = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x)
                    if (drawn->At(x, y) != fresh.At(x, y) && wrong++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(wrong, 0) << run.what << (drawn == &kept ? "" : ", drawn where it changed") << ": first at "
                                << firstX << "," << firstY << ": " << std::hex << drawn->At(firstX, firstY)
                                << " in place of " << fresh.At(firstX, firstY);
        }
    }
    // The runs under the haze mend the layer in its mirror alone, and the balls above it are blended
    // straight.
    EXPECT_GT(drawnDirectly, 10u);
    EXPECT_GT(mendedInMirror, 4u);
}

// The layer mended in its mirror alone is brought up to it when the renderer copies from it again: a
// picture that can no longer be drawn on straight (the window's surface went with a resize) shows the
// same as a fresh frame.
TEST_F(PainterTest, ALayerMendedInItsMirrorShowsWhenDrawnByTheRendererAgain) {
    ASSERT_EQ(ids.size(), 5u);
    Target straight, fresh;
    ASSERT_NE(straight.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(straight);
    std::vector<SDL_Rect> changed;
    const DrawList frames[] = {
        Frame({Backdrop(), BallAt(-4, 2), Haze(), BallAt(3, -3)}),
        Frame({Backdrop(), BallAt(-4, 2.5f), Haze(), BallAt(3, -2.5f)}),
        Frame({Backdrop(), BallAt(-4, 3), Haze(), BallAt(3, -2)}),
    };
    for (const DrawList& frame : frames) {
        painter->DrawDirectlyOn(straight.surface);
        painter->DrawChanged(frame, Width, Height, &frame == &frames[0], changed);
    }
    ASSERT_GT(painter->MendedInMirror(), 0u);
    const uint64_t before = painter->DrawnDirectly();
    // Drawn by the renderer: a rectangle for the moving balls, copied from the layer, then all of it.
    const DrawList next = Frame({Backdrop(), BallAt(-4, 3.5f), Haze(), BallAt(3, -1.5f)});
    painter->DrawDirectlyOn(nullptr);
    painter->DrawChanged(next, Width, Height, false, changed);
    SDL_RenderFlush(straight.renderer);
    EXPECT_EQ(painter->DrawnDirectly(), before);
    Painter(fresh)->Draw(next, Width, Height);
    EXPECT_LE(WorstChannelDifference(straight, fresh), 2) << "a rectangle from the layer";
    painter->Draw(next, Width, Height);
    EXPECT_LE(WorstChannelDifference(straight, fresh), 2) << "all of it from the layer";
}

// What is drawn, and presented, is where moving items were and are: nothing for an unchanged frame, a
// rectangle round each of two balls far apart, the whole target when the view moves.
TEST_F(PainterTest, OnlyTheRectanglesMovingItemsCoverAreDrawn) {
    ASSERT_EQ(ids.size(), 5u);
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(target);
    std::vector<SDL_Rect> changed;
    auto whole = [&] { return changed.size() == 1 && changed[0].w == Width && changed[0].h == Height; };
    painter->DrawChanged(Frame({Backdrop(), BallAt(-6, -3), BallAt(6, 3)}), Width, Height, true, changed);
    EXPECT_TRUE(whole());
    painter->DrawChanged(Frame({Backdrop(), BallAt(-6, -3), BallAt(6, 3)}), Width, Height, false, changed);
    EXPECT_TRUE(changed.empty());
    painter->DrawChanged(Frame({Backdrop(), BallAt(-5.5f, -3), BallAt(6, 2.5f)}), Width, Height, false, changed);
    ASSERT_EQ(changed.size(), 2u);
    for (const SDL_Rect& r : changed) {
        // A 2-unit ball (18 px) moved by half a unit (4.5 px), with the margin round both.
        EXPECT_LE(r.w, 28);
        EXPECT_LE(r.h, 28);
    }
    // A dozen balls rising apart from one another, as the show's bubbles do: a rectangle each.
    for (const DrawList& frame : Rising()) painter->DrawChanged(frame, Width, Height, false, changed);
    EXPECT_EQ(changed.size(), 12u);
    DrawList panned = Frame({Backdrop(), BallAt(-5.5f, -3), BallAt(6, 2.5f)});
    panned.cameraCenter = {0.5f, 0};
    painter->DrawChanged(panned, Width, Height, false, changed);
    EXPECT_TRUE(whole());
    painter->DrawChanged(panned, Width, Height, true, changed);
    EXPECT_TRUE(whole()) << "a target that lost its picture is drawn whole";
}

// A background bigger than the screen is made only where it shows: the screen shows what the whole
// picture would, still or moving.
TEST_F(PainterTest, ABackgroundBiggerThanTheScreenIsMadeOnlyWhereItShows) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"0 0 300 200\">"
        "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"300\" y2=\"200\" gradientUnits=\"userSpaceOnUse\">"
        "<stop offset=\"0\" stop-color=\"#102030\"/><stop offset=\"1\" stop-color=\"#f0e0d0\"/></linearGradient></defs>"
        "<rect width=\"300\" height=\"200\" fill=\"url(#g)\"/>"
        "<circle cx=\"40\" cy=\"30\" r=\"25\" fill=\"#ff8800\"/><circle cx=\"150\" cy=\"100\" r=\"60\" "
        "fill=\"#2080ff\" opacity=\"0.6\"/><circle cx=\"262\" cy=\"172\" r=\"21\" fill=\"#20c040\"/></svg>";
    assets.files["sprites/scenery.svg"] = svg;
    const SpriteId scenery = sprites.Find("scenery");
    const int width = 1280, height = 720;  // 72 px to a world unit: the scenery is 1728 x 1008 px, the ball 144
    SDL_Surface* whole = SvgRasteriser::Rasterise(svg, 300, 200, 1728, 1008);
    ASSERT_NE(whole, nullptr);
    Target target(width, height);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(target);
    const struct Step {
        float x;        // the scenery's centre, in world units
        int left;       // where its left edge lands, px
        size_t bytes;   // the pictures made so far
    } steps[] = {
        {0, -224, 0},  // made where it shows: a screen's worth and a pixel round it
        {0, -224, 0},
        {0.5f, -188, 1728u * 1008 * 4},  // it moves: made whole
        {1, -152, 1728u * 1008 * 4},
    };
    for (const Step& step : steps) {
        painter->Draw(Frame({{scenery, {step.x, 0}, {24, 14}}, BallAt(0, 0)}), width, height);
        if (step.bytes)
            EXPECT_EQ(painter->Textures().Bytes(), step.bytes + 144u * 144 * 4);
        else
            EXPECT_LE(painter->Textures().Bytes(), 1284u * 724 * 4 + 144u * 144 * 4);
        int differing = 0, worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (std::abs(x - 640) < 80 && std::abs(y - 360) < 80) continue;  // the ball
                const Uint8* p = static_cast<const Uint8*>(whole->pixels) + (y + 144) * whole->pitch + (x - step.left) * 4;
                uint32_t shown = target.At(x, y);
                int d = std::max({std::abs(static_cast<int>(shown >> 16 & 0xFF) - p[0]),
                                  std::abs(static_cast<int>(shown >> 8 & 0xFF) - p[1]),
                                  std::abs(static_cast<int>(shown & 0xFF) - p[2])});
                differing += d > 8;
                worst = std::max(worst, d);
            }
        EXPECT_LT(differing, width * height / 500) << "at x " << step.x;
        EXPECT_LT(worst, 64) << "at x " << step.x;
    }
    SDL_FreeSurface(whole);
}

// Only an unturned, fully opaque picture over the whole screen hides what is under it.
TEST_F(PainterTest, WhatIsUnderAPictureShowsUnlessItIsCoveredWhole) {
    ASSERT_EQ(ids.size(), 5u);
    DrawItem shortOfTheLeft = Backdrop();
    shortOfTheLeft.center.x = 3.8f;  // its left edge 6 px in from the screen's
    DrawItem faded = Backdrop();
    faded.color.a = 0.5f;
    DrawItem turned = Backdrop();
    turned.size = {18.2f, 10.2f};
    turned.angle = 10;
    const struct Case {
        const char* what;
        DrawItem cover;
        int x, y;  // px of the ball's middle, and whether it shows there
        bool ballShows;
    } cases[] = {
        {"a backdrop over the whole screen", Backdrop(), 9, 45, false},
        {"a backdrop that leaves the left edge free", shortOfTheLeft, 4, 45, true},
        {"a backdrop at half alpha", faded, 9, 45, true},
        {"a turned backdrop, its corners off the screen's", turned, 2, 2, true},
    };
    for (const Case& c : cases) {
        Target target;
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        // The ball lies at the point probed, under the backdrop.
        Vec2 at{(c.x + 0.5f - Width / 2.0f) / 9, (Height / 2.0f - c.y - 0.5f) / 9};
        DrawList list = Frame({BallAt(at.x, at.y, 1.5f), c.cover});
        Painter(target)->Draw(list, Width, Height);
        uint32_t seen = target.At(c.x, c.y);
        bool reddish = ((seen >> 16) & 0xFF) > ((seen >> 8) & 0xFF) + 40;
        EXPECT_EQ(reddish, c.ballShows) << c.what << ": " << std::hex << seen;
    }
}

// A picture only the layer shows is not drawn in the frames that copy the layer, but the cache must keep
// it: the layer is drawn again whenever what lies on the picture moves. A backdrop of 1500 x 1500 px
// takes more than the cache keeps of pictures a frame did not use.
TEST_F(PainterTest, PicturesInTheLayerStayRasterisedWhileItShowsThem) {
    ASSERT_EQ(ids.size(), 5u);
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(target);
    DrawItem huge = Backdrop();
    huge.size = {1500.0f / 9, 1500.0f / 9};
    uint64_t first = 0;
    for (int frame = 0; frame < 12; ++frame) {
        // One ball hops every other frame, one every frame: the layer is drawn again, then grown.
        painter->Draw(Frame({huge, BallAt(-3, 0.1f * static_cast<float>(frame / 2)), BallAt(3, 0.1f * frame)}),
                      Width, Height);
        if (frame == 0) first = painter->Textures().Rasterised();
    }
    EXPECT_EQ(painter->Textures().Rasterised(), first);
}

// A switch frees the last scene's pictures once the next scene's are made, as the window does it; the
// next scene's first frames then make no picture at all, neither one of its own nor one that the last
// scene's layer held.
TEST_F(PainterTest, AfterASwitchNoPictureOfTheSceneGoneIsMadeAgain) {
    ASSERT_EQ(ids.size(), 5u);
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(target);
    SpriteTextures& textures = painter->Textures();
    // The backdrop stays while a ball moves: it goes into the layer.
    for (int frame = 0; frame < 4; ++frame)
        painter->Draw(Frame({Backdrop(), BallAt(-3, 0.1f * static_cast<float>(frame))}), Width, Height);
    const DrawList next = Frame({Veil(1), BarTurned(0), BallAt(3, 1, 3)});
    painter->Prefetch(next, Width, Height, false);
    textures.RetireUnused();
    while (!textures.PrefetchReady()) textures.AwaitRasterised(1);
    while (textures.AdoptReady()) {
    }
    while (textures.FreeOneUnused()) {
    }
    const uint64_t made = textures.Rasterised();
    painter->Draw(next, Width, Height);
    painter->Draw(Frame({Veil(1), BarTurned(0), BallAt(3, 1.2f, 3)}), Width, Height);
    EXPECT_EQ(textures.Rasterised(), made);
}

// Solid pictures are kept in the window's format, without alpha: however they are drawn (copied,
// faded, turned, flipped, stretched) they must come out as they do from a picture with alpha.
TEST_F(PainterTest, SolidPicturesInTheWindowsFormatDrawAsWithAlpha) {
    ASSERT_EQ(ids.size(), 5u);
    DrawItem faded = Backdrop();
    faded.color = {1, 0.5f, 1, 0.5f};
    DrawItem turned = BarTurned(30);
    DrawItem flipped = Backdrop();
    flipped.size.x = -flipped.size.x;
    DrawItem stretched = BarTurned(0);
    stretched.size = {9, 4};
    const struct Case {
        const char* what;
        DrawItem item;
    } cases[] = {{"copied", Backdrop()}, {"faded and tinted", faded}, {"turned", turned},
                 {"flipped", flipped},   {"stretched", stretched}};
    for (const Case& c : cases) {
        Target solid, withAlpha;
        ASSERT_NE(solid.renderer, nullptr) << SDL_GetError();
        ASSERT_NE(withAlpha.renderer, nullptr) << SDL_GetError();
        auto painter = Painter(solid);
        painter->Draw(Frame({BallAt(-4, 0), c.item}), Width, Height);
        SpriteTextures::Picture picture =
            painter->Textures().Get(c.item.sprite, std::abs(c.item.size.x) * 9, std::abs(c.item.size.y) * 9);
        Uint32 format = 0;
        ASSERT_NE(picture.texture, nullptr);
        SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
        EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB888)) << c.what;
        SdlPainter plain(withAlpha.renderer, sprites, assets);
        plain.SetTargetFormat(SDL_PIXELFORMAT_ARGB8888);  // solid pictures keep their alpha
        plain.Draw(Frame({BallAt(-4, 0), c.item}), Width, Height);
        EXPECT_LE(WorstChannelDifference(solid, withAlpha), 2) << c.what;
    }
}

// A picture stretched past the screen's edges (here a sharper raster of the backdrop shown smaller) is
// drawn from the part of it that shows: the screen must come out as from the whole picture stretched,
// to its edges.
TEST_F(PainterTest, AStretchedPicturePastTheEdgesShowsAsDrawnWhole) {
    ASSERT_EQ(ids.size(), 5u);
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(target);
    DrawItem bigger = Backdrop();
    bigger.size = {36, 18};  // 324 x 162 px
    painter->Draw(Frame({bigger}), Width, Height);
    const Uint32 marker = SDL_MapRGB(target.surface->format, 255, 0, 255);
    SDL_FillRect(target.surface, nullptr, marker);
    painter->Draw(Frame({Backdrop()}), Width, Height);  // 216 x 108 px from (-28, -9)
    SDL_RenderFlush(target.renderer);
    SpriteTextures::Picture picture = painter->Textures().Get(ids[0], 216, 108);
    ASSERT_NE(picture.texture, nullptr);
    ASSERT_EQ(picture.width, 324);  // drawn stretched
    std::vector<uint32_t> drawn;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) drawn.push_back(target.At(x, y));

    SDL_FillRect(target.surface, nullptr, marker);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_FRect whole{-28, -9, 216, 108};
    SDL_RenderCopyF(target.renderer, picture.texture, nullptr, &whole);
    SDL_RenderFlush(target.renderer);
    int largest = 0, uncovered = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            uint32_t got = drawn[static_cast<size_t>(y * Width + x)];
            uncovered += got == (marker & 0xFFFFFF);
            for (int shift : {0, 8, 16})
                largest = std::max(largest, std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                                     static_cast<int>((target.At(x, y) >> shift) & 0xFF)));
        }
    EXPECT_EQ(uncovered, 0);
    EXPECT_LE(largest, 2);
}

// Turned pictures come from the cache of turned pictures on the software renderer: the screen shows what
// the renderer's own turning of each copy shows, to the pixel, and an angle seen before (a spin coming
// round again, a picture that stays while others move) is not turned again.
TEST_F(PainterTest, TurnedPicturesFromTheCacheShowAsTurnedByTheRenderer) {
    ASSERT_EQ(ids.size(), 5u);
    auto turnedBall = [&](float angle, float alpha = 1, float size = 2.4f, bool upsideDown = true) {
        DrawItem ball = BallAt(-1.3f, 0.7f, size);
        ball.sprite = ids[3];  // the bar: its corners show every turn
        ball.size = {size * 2.5f, (upsideDown ? -1 : 1) * size * 0.5f};
        ball.angle = angle;
        ball.color = {1, 0.8f, 0.6f, alpha};
        return ball;
    };
    const float angles[] = {10, 33.3f, 90, 181, -45, 370, 10, 33.3f};
    Target cached, direct;
    ASSERT_NE(cached.renderer, nullptr) << SDL_GetError();
    auto fromCache = Painter(cached);
    auto turning = Painter(direct);
    turning->TurnFromCache(false);
    int worst = 0;
    for (float angle : angles) {
        DrawList frame = Frame({Backdrop(),
                                turnedBall(angle),
                                turnedBall(-angle * 2, 0.5f, 2.4f, false),
                                {ids[2], {-4, -2}, {3.1f, 2.2f}, angle * 3}});
        fromCache->Draw(frame, Width, Height);
        turning->Draw(frame, Width, Height);
        worst = std::max(worst, WorstChannelDifference(cached, direct));
    }
    EXPECT_EQ(worst, 0);
    // Three turned pictures (turned by the renderer into the cache where flipped or turned by right
    // angles, else turned here as it turns them) at five angles each (370 is 10 again); the last two
    // frames are turns seen before.
    EXPECT_EQ(fromCache->Textures().TurnedMade(), 3u * 5);
    EXPECT_EQ(turning->Textures().TurnedMade(), 0u);
}

TEST(PainterLooks, TurnsUnderAPixelNeedNoNewFrame) {
    // A 6 x 1.2 unit bar, 54 x 10.8 px: its corners are 27.5 px from its middle, so a turn of 2 degrees
    // moves them by nearly a pixel.
    DrawItem bar{SpriteId{1}, {0, 0}, {6, 1.2f}, 10};
    auto with = [&](auto change) {
        DrawItem item = bar;
        change(item);
        return item;
    };
    const struct Case {
        const char* what;
        DrawItem now;
        bool same;
    } cases[] = {
        {"unchanged", bar, true},
        {"turned by 1 degree", with([](DrawItem& i) { i.angle = 11; }), true},
        {"turned back by 2 degrees", with([](DrawItem& i) { i.angle = 8; }), true},
        {"turned by 2.2 degrees", with([](DrawItem& i) { i.angle = 12.2f; }), false},
        {"a whole turn later", with([](DrawItem& i) { i.angle = 370.5f; }), true},
        {"turned and a little moved", with([](DrawItem& i) {
             i.angle = 11;
             i.center.x = 0.01f;
         }), false},
        {"another colour", with([](DrawItem& i) { i.color.g = 0.5f; }), false},
        {"another picture", with([](DrawItem& i) { i.sprite = SpriteId{2}; }), false},
        {"bigger", with([](DrawItem& i) { i.size.x = 6.1f; }), false},
        {"on the canvas", with([](DrawItem& i) { i.screenSpace = true; }), false},
    };
    DrawList shown;
    shown.items = {bar};
    for (const Case& c : cases) {
        DrawList next = shown;
        next.items[0] = c.now;
        EXPECT_EQ(SdlPainter::LooksSame(shown, next, Width, Height), c.same) << c.what;
    }
    // On a screen four times bigger the same small turn moves the corners by several pixels.
    DrawList next = shown;
    next.items[0].angle = 11;
    EXPECT_FALSE(SdlPainter::LooksSame(shown, next, Width * 4, Height * 4));
    DrawList more = shown;
    more.items.push_back(bar);
    EXPECT_FALSE(SdlPainter::LooksSame(shown, more, Width, Height)) << "a picture more";
    DrawList panned = shown;
    panned.cameraCenter = {0.5f, 0};
    EXPECT_FALSE(SdlPainter::LooksSame(shown, panned, Width, Height)) << "the camera moved";
}

// See-through pictures with a colour or alpha of their own (the finger's shadow, a fading picture) come
// from copies tinted once, and look as SDL's own tinting draws them, within rounding.
TEST_F(PainterTest, TintedPicturesLookAsTheRendererTintsThem) {
    ASSERT_EQ(ids.size(), 5u);
    Target cached, direct;
    ASSERT_NE(cached.renderer, nullptr) << SDL_GetError();
    auto fromCache = Painter(cached);
    auto tinting = Painter(direct);
    tinting->TintFromCache(false);
    auto tinted = [&](float x, Color color) {
        DrawItem ball = BallAt(x, 0.5f, 3);
        ball.color = color;
        return ball;
    };
    const DrawList frames[] = {
        Frame({Backdrop(), tinted(-4, {0, 0, 0, 0.28f}), tinted(0, {1, 0.5f, 0.2f, 0.6f}), tinted(4, {1, 1, 1, 0.05f})}),
        Frame({Backdrop(), tinted(-3.5f, {0, 0, 0, 0.28f}), tinted(0.5f, {1, 0.5f, 0.2f, 0.6f}),
               tinted(4, {0.3f, 1, 1, 1})}),
    };
    int worst = 0;
    for (const DrawList& frame : frames) {
        fromCache->Draw(frame, Width, Height);
        tinting->Draw(frame, Width, Height);
        worst = std::max(worst, WorstChannelDifference(cached, direct));
    }
    EXPECT_LE(worst, 2);
    // Four tints of the ball; the shadow's and the orange one's second frames are copies made before.
    EXPECT_EQ(fromCache->Textures().TintedMade(), 4u);
    EXPECT_EQ(tinting->Textures().TintedMade(), 0u);
}

// See-through pictures shown between the sizes of their rasters (bubbles growing, one rising from below the
// screen) come from copies stretched once to the size shown: the screen shows what the renderer's own
// stretch of every copy shows, and a size seen before is not stretched again.
TEST_F(PainterTest, StretchedPicturesFromTheCacheShowAsStretchedByTheRenderer) {
    ASSERT_EQ(ids.size(), 5u);
    Target cached, direct;
    ASSERT_NE(cached.renderer, nullptr) << SDL_GetError();
    auto fromCache = Painter(cached);
    auto stretching = Painter(direct);
    stretching->StretchFromCache(false);
    // No size comes three frames in a row (the reference's picture is asked for a frame late), so none
    // settles into a raster of its own.
    const float sizes[] = {2.0f, 2.9f, 2.1f, 2.5f, 2.0f, 2.1f};
    int worst = 0;
    uint64_t madeByNewSizes = 0;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        if (i == 4) madeByNewSizes = fromCache->Textures().StretchedMade();
        const float s = sizes[i], risingY = -4.9f + 0.35f * static_cast<float>(i);
        DrawList frame = Frame({Backdrop(), BallAt(-3.3f, 0.45f, s), BallAt(2.1f, -0.2f, s * 1.1f)});
        frame.items.push_back(BallAt(5.2f, risingY, s));
        fromCache->Draw(frame, Width, Height);
        // The renderer stretches the rising one whole, as it does with a picture inside the screen.
        frame.items.pop_back();
        stretching->Draw(frame, Width, Height);
        SpriteTextures::Picture picture = stretching->Textures().Get(ids[2], s * 9, s * 9);
        ASSERT_NE(picture.texture, nullptr);
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        const float x = 80 + 5.2f * 9, y = 45 - risingY * 9, side = static_cast<float>(picture.width);
        // A raster within a pixel of the size shown is drawn unstretched, on whole pixels.
        const SDL_FRect whole = std::abs(side - s * 9) <= 1
                                    ? SDL_FRect{std::round(x - side / 2), std::round(y - side / 2), side, side}
                                    : SDL_FRect{x - s * 4.5f, y - s * 4.5f, s * 9, s * 9};
        SDL_RenderCopyF(direct.renderer, picture.texture, nullptr, &whole);
        SDL_RenderFlush(cached.renderer);
        SDL_RenderFlush(direct.renderer);
        worst = std::max(worst, WorstChannelDifference(cached, direct));
    }
    EXPECT_EQ(worst, 0);
    // The last two frames show sizes seen before: their copies are not made again.
    EXPECT_GT(madeByNewSizes, 0u);
    EXPECT_EQ(fromCache->Textures().StretchedMade(), madeByNewSizes);
    EXPECT_EQ(stretching->Textures().StretchedMade(), 0u);
}

// A round picture's turn shows only at its rim: once the painter has turned it, a turn that moves its
// corners by more than a pixel but its rim by less calls for no new frame.
TEST_F(PainterTest, ARoundPicturesTurnCountsAtItsRim) {
    ASSERT_EQ(ids.size(), 5u);
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto painter = Painter(target);
    DrawList shown = Frame({Backdrop(), BallTurned(10)});
    painter->Draw(shown, Width, Height);
    // The ball's circle has a radius of 45 of its 100 px, its corners 70.7.
    EXPECT_GT(painter->Textures().TurnReach(ids[2]), 0.62f);
    EXPECT_LT(painter->Textures().TurnReach(ids[2]), 0.7f);
    EXPECT_FLOAT_EQ(painter->Textures().TurnReach(ids[0]), 1.0f) << "never drawn turned";
    const struct Case {
        float angle;
        bool same;
    } cases[] = {{12, true}, {8.2f, true}, {13.5f, false}, {6, false}};
    for (const Case& c : cases) {
        DrawList next = Frame({Backdrop(), BallTurned(c.angle)});
        EXPECT_FALSE(SdlPainter::LooksSame(shown, next, Width, Height)) << c.angle << ": the corners moved";
        EXPECT_EQ(SdlPainter::LooksSame(shown, next, Width, Height, &painter->Textures()), c.same) << c.angle;
    }
}

}  // namespace lh::test
