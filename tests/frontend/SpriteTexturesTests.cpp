// SVG sprites rasterised at their shown size, grouped in size steps, reused and freed.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "MemoryAssets.h"
#include "SpriteTextures.h"

namespace lh::test {

namespace {

// A 40 x 20 px picture: red on the left half, blue on the right.
const char* TwoTone =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
    "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/><rect x=\"20\" width=\"20\" height=\"20\" "
    "fill=\"#0000ff\"/></svg>";

// A software renderer on a small surface and a store with a few sprites.
class TexturesTest : public testing::Test {
protected:
    // The files go in after the store is built, so a test must look up its ids in its own body,
    // once this has run.
    void SetUp() override {
        assets.files["sprites/twotone.svg"] = TwoTone;
        // The circle leaves the corners clear, which makes this the sprite with transparent
        // pixels. The two-tone one fills its whole area.
        assets.files["sprites/holey.svg"] =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><circle cx=\"5\" cy=\"5\" "
            "r=\"3\"/></svg>";
        // Cut off in the middle of an attribute: the store can find the file, but its content is
        // not a whole SVG.
        assets.files["sprites/broken.svg"] = "<svg width=\"10\" height=\"10\"><rect width=";
        // 64 x 64 px is enough to draw the 60 x 50 picture of the stretching test unscaled. The
        // format has four bytes to a pixel, which the pixel reader there relies on.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    // This runs even when an ASSERT in SetUp stopped it halfway, so either pointer may still be
    // null. The renderer draws on the surface and has to go first. The textures under test are
    // locals of the test bodies, so they are gone before their renderer is.
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Textures as a window keeps them (it does not wait for big pictures), with the two-tone picture made
    // at `madeBefore` px wide by an earlier frame (none at 0).
    std::unique_ptr<SpriteTextures> WindowTextures(int madeBefore) {
        auto textures = std::make_unique<SpriteTextures>(renderer, sprites, assets);
        textures->WaitForPictures(false);
        if (madeBefore) {
            textures->Get(sprites.Find("twotone"), static_cast<float>(madeBefore), madeBefore / 2.0f);
            textures->EndFrame();
        }
        return textures;
    }

    MemoryAssets assets;
    // Built from the assets, so it must stay declared after them: members are made in the order of
    // declaration.
    SpriteStore sprites{assets};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

}  // namespace

TEST(SpriteSteps, StepIsTheFirstScaleAtLeastAsBigAsShown) {
    struct Case {
        float natural, shown;
        int step;
    };
    // The cases fit scales of 1.25 to the power of the step. For a natural size of 100, step 0
    // takes sizes above 80 up to 100, and 80 itself already belongs to step -1. Step 1 ends at
    // 125, so 126 needs step 2. Ten times the size needs step 11, as 1.25^10 is only 9.3. A shown
    // size of 0 has no such scale and gets the lowest step, -40.
    const Case cases[] = {
        {100, 100, 0}, {100, 99, 0},  {100, 80.1f, 0}, {100, 80, -1}, {100, 101, 1},
        {100, 125, 1}, {100, 126, 2}, {100, 1000, 11}, {100, 1, -20}, {100, 0, -40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpriteTextures::StepFor(c.natural, c.shown), c.step) << c.natural << " shown at " << c.shown;
}

TEST(SpriteSteps, StepTopCoversEveryShownSizeOfItsStep) {
    // Sizes grow by 7 percent at a time, less than one step, so the walk does not jump over a step
    // between 1 and 3000 px.
    for (float natural : {1.0f, 37.0f, 100.0f, 1920.0f})
        for (float shown = 1; shown < 3000; shown *= 1.07f) {
            int top = SpriteTextures::StepTop(natural, SpriteTextures::StepFor(natural, shown));
            // The small allowance keeps a float error just above a whole number from asking for
            // one pixel more.
            EXPECT_GE(top, static_cast<int>(std::ceil(shown - 1e-3f))) << natural << " shown at " << shown;
            // A size lies above the top of the step below, so its own top is at most one factor
            // bigger. The 1 leaves room for rounding up to whole pixels.
            EXPECT_LE(top, shown * SpriteTextures::StepFactor + 1) << natural << " shown at " << shown;
        }
    // Forty steps up from 100 px would be hundreds of thousands of pixels, so the cap decides.
    EXPECT_EQ(SpriteTextures::StepTop(100, 40), SpriteTextures::MaxSide);
}

TEST_F(TexturesTest, FirstRasterIsExactlyTheShownSizeEvenStretched) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteId id = sprites.Find("twotone");
    // The sprite is 40 x 20, so this stretches it by 1.5 across and 2.5 down. The colour edge at x
    // 20 must land at x 30.
    SpriteTextures::Picture p = textures.Get(id, 60, 50);
    ASSERT_NE(p.texture, nullptr);
    EXPECT_EQ(p.width, 60);
    EXPECT_EQ(p.height, 50);
    EXPECT_TRUE(p.opaque);

    // Drawn unscaled, the stretched picture still has its colour edge in the middle.
    SDL_Rect to{0, 0, 60, 50};
    SDL_RenderCopy(renderer, p.texture, nullptr, &to);
    // SDL may hold drawing commands back in a batch; without the flush the surface could be read
    // before the copy has reached it.
    SDL_RenderFlush(renderer);
    auto pixel = [&](int x, int y) {
        // The pitch is in bytes, hence the division by 4. The mask drops alpha so that only the
        // colour is compared.
        return static_cast<const Uint32*>(surface->pixels)[static_cast<size_t>(y) * surface->pitch / 4 + x] & 0xFFFFFF;
    };
    // Two pixels close to the edge at 30, one on either side. With its proportions kept, the
    // picture would be only 30 px high and row 45 would be empty.
    EXPECT_EQ(pixel(28, 45), 0xFF0000u);
    EXPECT_EQ(pixel(31, 45), 0x0000FFu);
    EXPECT_EQ(pixel(59, 2), 0x0000FFu);
}

TEST_F(TexturesTest, RasterisesOnlyWhenAStepIsOutgrown) {
    // One object serves all the cases, so their order matters: each starts from the pictures the
    // earlier ones left.
    SpriteTextures textures(renderer, sprites, assets);
    SpriteId id = sprites.Find("twotone");
    struct Case {
        const char* name;
        float width, height;
        uint64_t rasterised;  // in total after this size
        int pictureWidth;
    };
    // With a natural width of 40, the step of 100 runs from above 97.7 to 122.1. Widths 90 and 66
    // lie one and two steps lower and make do with the 100 px picture. 120 is in the same step but
    // bigger than 100, so the picture is made again at the step's top, 122.1 rounded up to 123,
    // which then serves 110 too. 140 opens a new step and is made at its exact size.
    const Case cases[] = {
        {"first sight", 100, 50, 1, 100},
        {"the same size again", 100, 50, 1, 100},
        {"a little smaller: the sharper one is reused", 90, 45, 1, 100},
        {"two steps smaller: still reused", 66, 33, 1, 100},
        {"bigger within the step: once more at the step's top", 120, 60, 2, 123},
        {"anywhere in that step now", 110, 55, 2, 123},
        {"the next step up", 140, 70, 3, 140},
        {"far smaller: a picture of its own", 20, 10, 4, 20},
    };
    for (const Case& c : cases) {
        SpriteTextures::Picture p = textures.Get(id, c.width, c.height);
        textures.EndFrame();
        EXPECT_EQ(textures.Rasterised(), c.rasterised) << c.name;
        EXPECT_EQ(p.width, c.pictureWidth) << c.name;
    }
}

// The hint finger's press squashes it for a few frames, and its rasters grow with the squash; once it is
// back at one size it is drawn from a raster of that size (not stretched on every frame from a bigger
// one), whichever raster stood in for it: its step's grown one, a sharper step's, or one a window made
// on other cores.
TEST_F(TexturesTest, APictureThatSettlesAtASizeIsDrawnFromARasterOfThatSize) {
    struct Size {
        float width, height;
    };
    struct Case {
        const char* name;
        bool window;              // frames do not wait for pictures, and expect them first, as a window's do
        size_t budget;            // bytes the textures keep (0: none a frame did not use)
        std::vector<Size> squash; // the sizes before the settled one, the first first
    };
    const Case cases[] = {
        {"grown within its step", false, 16u << 20, {{100, 50}, {110, 55}}},
        {"grown into the next step, the smaller raster freed", false, 0, {{100, 50}, {115, 58}, {130, 62}, {115, 58}}},
        // first drawn a little squashed (it fades in from nothing), as the hint finger is
        {"in a window, wider and a little lower as a press", true, 0,
         {{105, 49.5f}, {115, 49}, {125, 49}, {125, 49}, {115, 49.5f}, {105, 50}}},
    };
    SpriteId id = sprites.Find("twotone");
    const Size settled{100, 50};
    for (const Case& c : cases) {
        auto made = c.window ? WindowTextures(0) : std::make_unique<SpriteTextures>(renderer, sprites, assets);
        SpriteTextures& textures = *made;
        textures.SetBudget(c.budget);
        // A frame draws the picture and its shadow: two asks of one size.
        auto frame = [&](Size size) {
            if (c.window) textures.Expect(id, size.width, size.height);
            SpriteTextures::Picture p = textures.Get(id, size.width, size.height);
            EXPECT_EQ(textures.Get(id, size.width, size.height).texture, p.texture) << c.name;
            textures.EndFrame();
            // The rasters a window started are ready by the next frame or two.
            if (c.window) textures.AwaitRasterised(1.0);
            return p;
        };
        for (Size size : c.squash) frame(size);
        SpriteTextures::Picture p;
        int frames = 0;
        for (; frames < 40; ++frames) {
            p = frame(settled);
            if (std::abs(p.width - 100) <= 1 && std::abs(p.height - 50) <= 1) break;
            ASSERT_GE(p.width, 100) << c.name << ": a bigger raster stands in meanwhile";
        }
        // Half a second at one size, and the raster of that size is there by the frame after.
        EXPECT_LE(frames, 31) << c.name << ": drawn from a stretched raster for " << frames << " frames";
        EXPECT_EQ(p.width, 100) << c.name;
        EXPECT_EQ(p.height, 50) << c.name;
        // Made once: the frames after it draw that raster, and make no other.
        const uint64_t rasterised = textures.Rasterised();
        for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(settled).texture, p.texture) << c.name << ", frame " << i;
        EXPECT_EQ(textures.Rasterised(), rasterised) << c.name;
    }

    // A size that changes every frame (a squash, a spreading ring) is drawn from its step's raster, and
    // no raster of its own is ever made.
    SpriteTextures textures(renderer, sprites, assets);
    textures.Get(id, 120, 60);
    textures.EndFrame();
    for (int i = 0; i < 30; ++i) {
        const float width = 100 + static_cast<float>(i % 3) * 5;
        textures.Get(id, width, width / 2);
        textures.EndFrame();
    }
    EXPECT_EQ(textures.Rasterised(), 1u);
}

TEST_F(TexturesTest, PrefetchedBeforeTheRendererExistsIsTheSamePictureMadeOnce) {
    SpriteTextures textures(nullptr, sprites, assets);
    SpriteId id = sprites.Find("twotone");
    // Nothing here needs a renderer yet; only turning the result into a texture does.
    textures.Prefetch(id, 60, 50, false);
    EXPECT_EQ(textures.Get(id, 60, 50).texture, nullptr) << "nothing to draw with yet";
    textures.Attach(renderer);
    // There is no waiting loop: the first call after Attach must already give the picture, and the
    // count of 1 below shows that the earlier Get did not cause a second one.
    SpriteTextures::Picture p = textures.Get(id, 60, 50);
    ASSERT_NE(p.texture, nullptr);
    EXPECT_EQ(p.width, 60);
    EXPECT_EQ(p.height, 50);
    EXPECT_EQ(textures.Rasterised(), 1u);
    textures.EndFrame();
    EXPECT_FALSE(textures.Refining());
}

TEST_F(TexturesTest, APreviewStandsInUntilTheSharpPictureIsReady) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteId id = sprites.Find("twotone");
    // The last argument asks for a preview, made at half the size, to show while the full picture
    // is in the making.
    textures.Prefetch(id, 1200, 600, true);
    bool sharp = false;
    // The limit and the 1 ms pauses give the work time to finish, yet end the test if it does not.
    // The check for sharp after the loop tells the two apart.
    for (int frame = 0; frame < 600 && !sharp; ++frame) {
        SpriteTextures::Picture p = textures.Get(id, 1200, 600);
        ASSERT_NE(p.texture, nullptr);
        sharp = p.width == 1200;
        if (!sharp) {
            EXPECT_EQ(p.width, 600) << "a half-size preview";
            EXPECT_EQ(p.height, 300);
        }
        textures.EndFrame();
        // Refining is asked after EndFrame, as a frame loop would to decide whether another frame
        // is due.
        EXPECT_EQ(textures.Refining(), !sharp) << "frames go on while the preview shows";
        SDL_Delay(1);
    }
    EXPECT_TRUE(sharp);
    EXPECT_EQ(textures.Get(id, 1200, 600).width, 1200) << "and it stays sharp";
    textures.EndFrame();
    EXPECT_FALSE(textures.Refining());
    // Were the preview kept, its 600 x 300 x 4 bytes would be counted on top.
    EXPECT_EQ(textures.Bytes(), 1200u * 600 * 4) << "the preview is freed";
}

TEST_F(TexturesTest, ASwitchMakesTheNextScenesPicturesAheadAndFreesTheLastScenesButTheShared) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteId twotone = sprites.Find("twotone"), holey = sprites.Find("holey");
    // The last scene showed both pictures.
    textures.Get(twotone, 400, 200);
    textures.Get(holey, 50, 50);
    textures.EndFrame();
    ASSERT_EQ(textures.Count(), 2u);
    // The next one shows the two-tone picture at the same size and the holey one much bigger.
    textures.Prefetch(twotone, 400, 200, false);
    textures.Prefetch(holey, 800, 800, false);
    textures.FreeUnused();
    // The big holey picture is not counted yet, as it has not become a texture.
    EXPECT_EQ(textures.Count(), 1u) << "the small holey picture is gone with its scene";
    EXPECT_EQ(textures.Bytes(), 400u * 200 * 4) << "the shared picture stays";
    for (int i = 0; i < 5000 && !textures.PrefetchReady(); ++i)
        if (!textures.HelpRasterise()) SDL_Delay(1);
    ASSERT_TRUE(textures.PrefetchReady());
    // Read once everything is ready. The count goes up by one when Get takes up the big holey
    // picture; the two-tone one was counted in the last scene.
    uint64_t before = textures.Rasterised();
    EXPECT_EQ(textures.Get(holey, 800, 800).width, 800);
    EXPECT_EQ(textures.Get(twotone, 400, 200).width, 400);
    textures.EndFrame();
    EXPECT_EQ(textures.Rasterised(), before + 1) << "the first frame only takes up what was made ahead";
    EXPECT_FALSE(textures.Refining());
    EXPECT_EQ(textures.Bytes(), 400u * 200 * 4 + 800u * 800 * 4);
}

// A window frees the last scene's pictures a few at a time while the next scene's are made: one a call,
// the shared and the prefetched kept, and one that a frame asks for again in between kept too.
TEST_F(TexturesTest, TheLastScenesPicturesAreFreedOneAtATimeButThoseAskedForAgain) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteId twotone = sprites.Find("twotone"), holey = sprites.Find("holey");
    textures.Get(twotone, 400, 200);
    textures.Get(twotone, 40, 20);
    textures.Get(holey, 10, 10);
    textures.EndFrame();
    ASSERT_EQ(textures.Count(), 3u);
    EXPECT_FALSE(textures.FreeOneUnused()) << "nothing is retired before a switch";
    // The next scene shares the big two-tone picture and shows the holey one at a new size.
    textures.Prefetch(twotone, 400, 200, false);
    textures.Prefetch(holey, 30, 30, false);
    textures.RetireUnused();
    EXPECT_EQ(textures.Count(), 3u) << "retiring frees nothing yet";
    ASSERT_TRUE(textures.FreeOneUnused());
    EXPECT_EQ(textures.Count(), 2u) << "one at a time";
    // Both small ones asked for again (a frame drawn meanwhile): the one freed is made again, the other
    // is kept.
    const uint64_t before = textures.Rasterised();
    EXPECT_EQ(textures.Get(twotone, 40, 20).width, 40);
    EXPECT_EQ(textures.Get(holey, 10, 10).width, 10);
    EXPECT_EQ(textures.Rasterised(), before + 1);
    EXPECT_FALSE(textures.FreeOneUnused()) << "the one left was asked for again";
    EXPECT_EQ(textures.Count(), 3u);
    for (int i = 0; i < 5000 && !textures.PrefetchReady(); ++i)
        if (!textures.HelpRasterise()) SDL_Delay(1);
    EXPECT_EQ(textures.Get(holey, 30, 30).width, 30);
    EXPECT_EQ(textures.Get(twotone, 400, 200).width, 400);
    EXPECT_EQ(textures.Rasterised(), before + 2) << "the shared picture was never freed";
}

// A frame's new small pictures are started on other cores before the frame asks for them, and the frame
// takes them up as it would have made them; what a frame would not make at that size is not started.
TEST_F(TexturesTest, PicturesAFrameExpectsAreMadeAheadOnlyWhereItWouldMakeThem) {
    struct Case {
        const char* name;
        int madeBefore;  // width of the picture made by an earlier frame; 0: none
        int expected;    // width the frame expects and asks for
        int got;         // width its Get gives
        int made;        // pictures rasterised for it
    };
    const Case cases[] = {
        {"a new small picture", 0, 200, 200, 1},
        {"one a step smaller than one made: the sharper one serves", 400, 330, 400, 0},
        {"a big one is left to the frame, which goes on without it", 0, 1200, 0, 0},
    };
    SpriteId id = sprites.Find("twotone");
    for (const Case& c : cases) {
        auto made = WindowTextures(c.madeBefore);
        SpriteTextures& textures = *made;
        const uint64_t before = textures.Rasterised();
        textures.Expect(id, static_cast<float>(c.expected), c.expected / 2.0f);
        EXPECT_EQ(textures.Get(id, static_cast<float>(c.expected), c.expected / 2.0f).width, c.got) << c.name;
        EXPECT_EQ(textures.Rasterised() - before, static_cast<uint64_t>(c.made)) << c.name;
        textures.EndFrame();
    }
}

// A picture that grows while its bigger raster is made is drawn from the size made, so a frame never
// waits for it; a screenshot (textures that wait) gets the new size at once.
TEST_F(TexturesTest, AGrowingPictureIsDrawnFromTheSizeMadeUntilItsBiggerRasterIsReady) {
    struct Case {
        const char* name;
        int grown;  // px wide it grows to from 100
    };
    const Case cases[] = {
        // big enough to take a while to rasterise, small enough to be made without a preview
        {"into a step many steps up", 1000},
        {"within its step", 110},
    };
    SpriteId id = sprites.Find("twotone");
    for (const Case& c : cases) {
        auto made = WindowTextures(100);
        SpriteTextures& textures = *made;
        const uint64_t before = textures.Rasterised();
        bool sharp = false;
        int frames = 0;
        for (; frames < 2000 && !sharp; ++frames) {
            textures.Expect(id, static_cast<float>(c.grown), c.grown / 2.0f);
            SpriteTextures::Picture p = textures.Get(id, static_cast<float>(c.grown), c.grown / 2.0f);
            sharp = p.width >= c.grown;
            if (!sharp) {
                EXPECT_EQ(p.width, 100) << c.name << ", frame " << frames << ": the size made stands in";
            }
            textures.EndFrame();
            EXPECT_EQ(textures.Refining(), !sharp) << c.name << ", frame " << frames << ": frames go on until it is shown";
            SDL_Delay(1);
        }
        EXPECT_TRUE(sharp) << c.name;
        EXPECT_GT(frames, 1) << c.name << ": the first frame waited for the bigger picture";
        EXPECT_EQ(textures.Rasterised() - before, 1u) << c.name << ": made at its step's top, once";
        // Growing on within that step (its top rounds up into the next) needs no other raster.
        const int top = textures.Get(id, static_cast<float>(c.grown), c.grown / 2.0f).width;
        EXPECT_EQ(textures.Get(id, static_cast<float>(top - 1), (top - 1) / 2.0f).width, top) << c.name;
        EXPECT_EQ(textures.Rasterised() - before, 1u) << c.name;
    }

    auto made = WindowTextures(100);
    SpriteTextures& textures = *made;
    // A picture first seen has nothing to stand in for it: the frame waits for it, as before.
    textures.Expect(sprites.Find("holey"), 300, 300);
    EXPECT_EQ(textures.Get(sprites.Find("holey"), 300, 300).width, 300);

    // A switch drops a grown size still being made: the scene that wanted it is gone.
    textures.Expect(id, 1200, 300);
    textures.EndFrame();
    textures.RetireUnused();
    EXPECT_TRUE(textures.PrefetchReady());
    SDL_Delay(100);
    EXPECT_FALSE(textures.AdoptReady()) << "the grown size was kept for the next scene";

    for (const Case& c : cases) {
        SpriteTextures waiting(renderer, sprites, assets);
        waiting.Get(id, 100, 50);
        waiting.EndFrame();
        waiting.Expect(id, static_cast<float>(c.grown), c.grown / 2.0f);
        EXPECT_GE(waiting.Get(id, static_cast<float>(c.grown), c.grown / 2.0f).width, c.grown) << c.name;
    }
}

TEST_F(TexturesTest, AWindowGoesOnWithoutABigPictureFirstAskedForUntilItIsMade) {
    struct Case {
        const char* name;
        int madeBefore;  // width of another size of the picture made earlier; 0: none
    };
    const Case cases[] = {{"nothing stands in", 0}, {"a smaller size of it stands in", 100}};
    SpriteId id = sprites.Find("twotone");
    for (const Case& c : cases) {
        auto made = WindowTextures(c.madeBefore);
        SpriteTextures& textures = *made;
        EXPECT_EQ(textures.Get(sprites.Find("holey"), 60, 60).width, 60) << c.name << ": a small one is made at once";
        bool sharp = false;
        int frames = 0;
        for (; frames < 2000 && !sharp; ++frames) {
            SpriteTextures::Picture p = textures.Get(id, 1200, 600);
            sharp = p.width == 1200;
            if (!sharp) {
                EXPECT_EQ(p.width, c.madeBefore ? c.madeBefore : 0) << c.name;
                EXPECT_EQ(p.texture != nullptr, c.madeBefore != 0) << c.name;
            }
            textures.EndFrame();
            EXPECT_EQ(textures.Refining(), !sharp) << c.name << ": frames go on until it is shown";
            SDL_Delay(1);
        }
        EXPECT_TRUE(sharp) << c.name;
        EXPECT_GT(frames, 1) << c.name << ": the first frame did not wait for it";
    }
    // A screenshot waits: its one frame is the whole picture.
    SpriteTextures waiting(renderer, sprites, assets);
    EXPECT_EQ(waiting.Get(id, 1200, 600).width, 1200);
}

// A background bigger than the screen is made only where it shows; one that moves is made whole.
TEST_F(TexturesTest, ABigPictureIsMadeOnlyWhereItShowsUntilItMoves) {
    SpriteId id = sprites.Find("twotone");
    // An area is given in fractions of the whole picture, not in pixels.
    const SpriteTextures::Area middle{0.25f, 0.125f, 0.75f, 0.875f};  // px 400-1200 x 100-700 of 1600 x 800
    const SDL_Rect part{399, 99, 802, 602};                            // with a pixel to spare round it
    for (bool prefetched : {false, true}) {
        SCOPED_TRACE(prefetched ? "prefetched" : "asked for by a frame");
        SpriteTextures textures(renderer, sprites, assets);
        if (prefetched) {
            textures.Prefetch(id, 1600, 800, false, middle);
            for (int i = 0; i < 5000 && !textures.PrefetchReady(); ++i)
                if (!textures.HelpRasterise()) SDL_Delay(1);
        }
        for (int frame = 0; frame < 3; ++frame) {
            SpriteTextures::Picture p = textures.Get(id, 1600, 800, middle);
            // Width and height are those of the whole picture even though only a part was made;
            // the part says which pixels the texture holds.
            EXPECT_EQ(p.width, 1600);
            EXPECT_EQ(p.height, 800);
            EXPECT_EQ(p.part.x, part.x);
            EXPECT_EQ(p.part.y, part.y);
            EXPECT_EQ(p.part.w, part.w);
            EXPECT_EQ(p.part.h, part.h);
            textures.EndFrame();
        }
        EXPECT_EQ(textures.Rasterised(), 1u) << "made once, for all frames";
        EXPECT_EQ(textures.Bytes(), static_cast<size_t>(part.w) * part.h * 4);
        // It moves a fifth of a screen to the left: what shows now was not made.
        for (float shift : {0.05f, 0.1f}) {
            const SpriteTextures::Area moved{middle.left + shift, middle.top, middle.right + shift, middle.bottom};
            SpriteTextures::Picture p = textures.Get(id, 1600, 800, moved);
            EXPECT_EQ(p.part.x, 0);
            EXPECT_EQ(p.part.y, 0);
            EXPECT_EQ(p.part.w, 1600);
            EXPECT_EQ(p.part.h, 800);
            textures.EndFrame();
        }
        EXPECT_EQ(textures.Rasterised(), 2u) << "made whole once, and kept while it moves";
        // The part is freed once the whole picture replaces it.
        EXPECT_EQ(textures.Bytes(), 1600u * 800 * 4);
    }
    struct Case {
        const char* name;
        float width, height;
        SpriteTextures::Area shows;
    };
    // Three reasons to make a picture whole: it is small, the part would save little (0.96 x 0.96
    // is 92 percent of it), or no area is given, which stands for all of it.
    const Case whole[] = {
        {"a small picture", 400, 200, middle},
        {"nearly all of it shows", 1600, 800, {0.02f, 0.02f, 0.98f, 0.98f}},
        {"all of it shows", 1600, 800, {}},
    };
    for (const Case& c : whole) {
        SpriteTextures textures(renderer, sprites, assets);
        SpriteTextures::Picture p = textures.Get(id, c.width, c.height, c.shows);
        EXPECT_EQ(p.part.x, 0) << c.name;
        EXPECT_EQ(p.part.y, 0) << c.name;
        EXPECT_EQ(p.part.w, p.width) << c.name;
        EXPECT_EQ(p.part.h, p.height) << c.name;
        EXPECT_EQ(textures.Bytes(), static_cast<size_t>(p.width) * p.height * 4) << c.name;
    }
}

// SDL counts the memory it hands out; every surface of a picture, made or half made, is some of it.
TEST_F(TexturesTest, PicturesStillBeingMadeAreFreedWithTheTextures) {
    SpriteId twotone = sprites.Find("twotone"), holey = sprites.Find("holey");
    int before = SDL_GetNumAllocations();
    {
        SpriteTextures textures(renderer, sprites, assets);
        textures.Prefetch(twotone, 1400, 700, true);
        textures.Prefetch(holey, 900, 900, true);
    }
    // The rasteriser's last band may still be finishing on another core as the textures go.
    auto start = std::chrono::steady_clock::now();
    while (SDL_GetNumAllocations() > before && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LE(SDL_GetNumAllocations(), before) << "surfaces of the pictures still being made were not freed";

    // The same pictures, made and taken, hold memory while their textures live: the count above can see them.
    SpriteTextures textures(renderer, sprites, assets);
    ASSERT_NE(textures.Get(twotone, 1400, 700).texture, nullptr);
    EXPECT_GT(SDL_GetNumAllocations(), before);
}

TEST_F(TexturesTest, HugeSizesAreCapped) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteTextures::Picture p = textures.Get(sprites.Find("twotone"), 1e9f, 5e8f);
    ASSERT_NE(p.texture, nullptr);
    // The cap keeps the proportions of the size asked for, two to one.
    EXPECT_EQ(p.width, SpriteTextures::MaxSide);
    EXPECT_EQ(p.height, SpriteTextures::MaxSide / 2);
}

TEST_F(TexturesTest, TexturesOverTheBudgetThatNoFrameUsesAreFreed) {
    // 100 x 50 px is 20000 bytes: a budget of 30000 holds one such picture but not two.
    SpriteTextures textures(renderer, sprites, assets, 30000);
    SpriteId id = sprites.Find("twotone");
    textures.Get(id, 100, 50);
    textures.EndFrame();
    textures.Get(id, 10, 5);
    // Now 200 + 80000 bytes are in use, and the 20000 of the first frame's picture were not used,
    // so that one goes at EndFrame.
    textures.Get(id, 200, 100);  // a frame using two pictures keeps both, over budget or not
    textures.EndFrame();
    EXPECT_EQ(textures.Count(), 2u);
    EXPECT_EQ(textures.Bytes(), 10u * 5 * 4 + 200u * 100 * 4);
    // Only the small picture is used now. The 80200 bytes held are over the budget, so the big one
    // is freed and 200 bytes remain.
    textures.Get(id, 10, 5);
    textures.EndFrame();
    EXPECT_EQ(textures.Count(), 1u);
    EXPECT_EQ(textures.Bytes(), 10u * 5 * 4);
}

// Turns made here are the renderer's own turns to the pixel: pictures with clear blocks and solid ones
// (read whole, not between four pixels), at angles whose boxes grow and shrink, each turned into the
// texture of a turn dropped before (nothing fits the budget, so every frame's turns become spares).
TEST_F(TexturesTest, TurnsAreTheRenderersOwnEvenInTexturesTurnedIntoBefore) {
    assets.files["sprites/shine.svg"] =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"60\"><defs><radialGradient id=\"g\" "
        "gradientUnits=\"userSpaceOnUse\" cx=\"30\" cy=\"30\" r=\"29\"><stop offset=\"0.4\" stop-color=\"#fffbe6\" "
        "stop-opacity=\"0.8\"/><stop offset=\"1\" stop-color=\"#fff3b0\" stop-opacity=\"0\"/></radialGradient></defs>"
        "<path d=\"M 43 29 L 59 29.5 L 59 30.5 L 43 31 Z\" fill=\"url(#g)\"/><path d=\"M 29 17 L 29.5 1 L 30.5 1 L 31 "
        "17 Z\" fill=\"url(#g)\"/><path d=\"M 39 39 L 50 50 L 48 51 Z\" fill=\"url(#g)\"/></svg>";
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 140, 140, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(screen, nullptr);
    SDL_Renderer* drawer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(drawer, nullptr);
    SpriteTextures textures(drawer, sprites, assets, 1);
    auto pixels = [&] {
        SDL_RenderFlush(drawer);
        const auto* p = static_cast<const Uint32*>(screen->pixels);
        return std::vector<Uint32>(p, p + screen->w * screen->h);
    };
    auto clear = [&] {
        SDL_SetRenderDrawColor(drawer, 20, 60, 120, 255);
        SDL_RenderClear(drawer);
    };
    const struct Shown {
        const char* sprite;
        float size;
        double degrees;
    } shown[] = {{"shine", 100, 3},     {"shine", 100, 17.5}, {"shine", 100, 31}, {"twotone", 90, 44},
                 {"shine", 100, 58.25}, {"holey", 70, 71},    {"shine", 100, 86}, {"twotone", 90, 133},
                 {"shine", 100, 211},   {"shine", 100, 3}};
    const SDL_FRect at{20, 20, 100, 100};
    int worst = 0;
    for (const Shown& s : shown) {
        const SpriteId id = sprites.Find(s.sprite);
        SpriteTextures::Picture upright = textures.Get(id, s.size, s.size * (id == sprites.Find("twotone") ? 0.5f : 1));
        ASSERT_NE(upright.texture, nullptr) << s.sprite;
        const SDL_FRect spot{at.x, at.y, static_cast<float>(upright.width), static_cast<float>(upright.height)};
        SpriteTextures::Turned turned = textures.GetTurned(id, upright, s.degrees, SDL_FLIP_NONE);
        ASSERT_NE(turned.texture, nullptr) << s.sprite << " at " << s.degrees;
        clear();
        const SDL_Rect from{0, 0, turned.box.w, turned.box.h};
        const SDL_Rect to{static_cast<int>(spot.x) + turned.box.x, static_cast<int>(spot.y) + turned.box.y,
                          turned.box.w, turned.box.h};
        SDL_RenderCopy(drawer, turned.texture, &from, &to);
        const std::vector<Uint32> fromHere = pixels();
        clear();
        SDL_SetTextureBlendMode(upright.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(drawer, upright.texture, nullptr, &spot, s.degrees, nullptr, SDL_FLIP_NONE);
        const std::vector<Uint32> byTheRenderer = pixels();
        for (size_t i = 0; i < fromHere.size(); ++i)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(static_cast<int>((fromHere[i] >> shift) & 0xFF) -
                                                 static_cast<int>((byTheRenderer[i] >> shift) & 0xFF)));
        EXPECT_EQ(worst, 0) << s.sprite << " at " << s.degrees;
        textures.EndFrame();
    }
    EXPECT_EQ(textures.TurnedMade(), std::size(shown));
    // Of its 60 px, the shine reaches about 29 from its centre, its corners 42.4.
    EXPECT_GT(textures.TurnReach(sprites.Find("shine")), 0.6f);
    EXPECT_LT(textures.TurnReach(sprites.Find("shine")), 0.75f);
    SDL_DestroyRenderer(drawer);
    SDL_FreeSurface(screen);
}

TEST_F(TexturesTest, TransparentPixelsMakeAPictureNotOpaque) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteTextures::Picture p = textures.Get(sprites.Find("holey"), 30, 30);
    ASSERT_NE(p.texture, nullptr);
    EXPECT_FALSE(p.opaque);
}

TEST_F(TexturesTest, BrokenOrUnknownSpritesGiveNoPictureAndNoCrash) {
    SpriteTextures textures(renderer, sprites, assets);
    SpriteId broken = sprites.Find("broken");
    // The store knows the name although the content is cut off, so the trouble first shows when
    // the picture is made.
    ASSERT_TRUE(broken);
    SpriteTextures::Picture p = textures.Get(broken, 30, 30);
    // A cut-off file may still yield an empty picture; either way nothing breaks and it can be drawn.
    if (p.texture) {
        EXPECT_EQ(SDL_RenderCopy(renderer, p.texture, nullptr, nullptr), 0);
    }
    EXPECT_EQ(textures.Get(SpriteId{}, 30, 30).texture, nullptr);
    // An id that is set but that the store did not give out.
    EXPECT_EQ(textures.Get(SpriteId{999}, 30, 30).texture, nullptr);
    EXPECT_EQ(textures.Get(sprites.Find("twotone"), 0, 0).texture, nullptr);
    // A size above zero but under a pixel is rounded up to one pixel, where a size of zero gives
    // no picture.
    EXPECT_EQ(textures.Get(sprites.Find("twotone"), 0.2f, 0.2f).width, 1);
}

}  // namespace lh::test
