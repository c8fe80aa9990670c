// The picture library is loaded while the game reads its content: pictures come out as from a linked
// library, from any number of threads at once, and without the library every call fails with one
// reason that names it, rather than crashing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "SdlImage.h"

namespace lh::test {
namespace {

const char* Square = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" "
                     "height=\"10\" fill=\"#ff0000\"/></svg>";

SDL_Surface* Rasterise(SdlImage& image, int side) {
    SDL_RWops* rw = SDL_RWFromConstMem(Square, static_cast<int>(std::strlen(Square)));
    SDL_Surface* surface = image.LoadSizedSvg(rw, side, side);
    SDL_RWclose(rw);
    return surface;
}

TEST(SdlImage, PicturesComeOutFromManyThreadsAtOnce) {
    for (bool started : {true, false}) {
        SdlImage image;
        if (started) image.StartLoading();
        std::atomic<int> made{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                if (SDL_Surface* s = Rasterise(image, 24)) {
                    if (s->w == 24 && s->h == 24) ++made;
                    SDL_FreeSurface(s);
                }
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(made.load(), 8) << (started ? "started early" : "loaded by the first call");
        std::string error;
        EXPECT_TRUE(image.Ready(error)) << error;
    }
}

TEST(SdlImage, AMissingLibraryFailsEveryCallWithItsName) {
    const std::string missing = "libSDL2_image-gone.so.0";
    SdlImage image(missing);
    image.StartLoading();
    std::string error;
    EXPECT_FALSE(image.Ready(error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    SDL_ClearError();
    EXPECT_EQ(Rasterise(image, 24), nullptr);
    EXPECT_NE(std::string(SDL_GetError()).find(missing), std::string::npos) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(image.SavePng(surface, "/tmp/never-written.png"), -1);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace lh::test
