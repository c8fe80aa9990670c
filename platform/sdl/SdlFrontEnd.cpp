#include "SdlFrontEnd.h"

#include <SDL.h>

#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "GameWindow.h"
#include "SdlImage.h"
#include "SdlLibrary.h"
#include "SdlPainter.h"
#include "SystemLanguage.h"
#include "World.h"

namespace lh {

namespace {
// A screenshot bigger than this on a side would need gigabytes; it is refused with a message instead.
constexpr int MaxScreenshotSide = 8192;
}  // namespace

void PrepareFrontEnd() {
    GameWindow::PrepareEnvironment();
    if (SdlLibrary::AtRunTime())
        // SDL and the picture library load on another core while the game reads its content; the
        // picture library's own loader then finds it loaded.
        SdlLibrary::StartLoading({SdlImage::DefaultLibrary});
    else
        SdlImage::Shared().StartLoading();
}

int RunWindow(FrameLoop& loop, const AssetSource& assets, const WindowOptions& options, SdlAudio* audio,
              std::string& error) {
    std::string missing;
    if (!SdlLibrary::Ready(missing) || !SdlImage::Shared().Ready(missing)) {
        error = "cannot draw the game: " + missing;
        return 1;
    }
#ifdef __GLIBC__
    // Blocks up to a megabyte (what drawing a scaled sprite in software needs each frame) are kept for
    // reuse instead of being mapped and unmapped every frame; bigger ones (pictures, sounds) go back to
    // the system when freed. By default glibc moves this threshold up after each big free, and then keeps
    // megabytes it will not use again. The threads that rasterise pictures share one heap, so what they
    // free is reused rather than left behind in a heap of their own.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
#ifdef __EMSCRIPTEN__
    // In a web page the browser runs the loop after main() has returned: the window stays for the page.
    auto* browserWindow = new GameWindow(loop, assets, options, audio);
    if (!browserWindow->Open(error)) {
        delete browserWindow;
        return 1;
    }
    browserWindow->RunInBrowser();
    return 0;
#endif
    GameWindow window(loop, assets, options, audio);
    return window.Run(error) ? 0 : 1;
}

bool SaveScreenshot(const DrawList& frame, const SpriteStore& sprites, const AssetSource& assets, int width, int height,
                    const std::string& file, std::string& error) {
    if (width <= 0 || height <= 0 || width > MaxScreenshotSide || height > MaxScreenshotSide) {
        error = "cannot draw a screenshot of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels (1 to " + std::to_string(MaxScreenshotSide) + " a side)";
        return false;
    }
    std::string missing;
    if (!SdlLibrary::Ready(missing) || !SdlImage::Shared().Ready(missing)) {
        error = "cannot draw the screenshot: " + missing;
        return false;
    }
    // The software renderer draws into a plain surface: no window, no display, no video subsystem.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a picture for the screenshot: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot draw the screenshot: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    {
        SdlPainter painter(renderer, sprites, assets);
        painter.Prefetch(frame, width, height, false);
        painter.Draw(frame, width, height);
        SDL_RenderFlush(renderer);
    }
    bool saved = SdlImage::Shared().SavePng(surface, file.c_str()) == 0;
    if (!saved) error = "cannot write " + file + ": " + SDL_GetError();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return saved;
}

std::string PreferredLanguage() {
#ifdef LH_SDL_AT_RUN_TIME
    // Read as SDL reads it on Linux, so that a headless run need not load SDL for it.
    std::string name = DesktopLanguageFromEnvironment();
    return name.empty() ? LanguageFromEnvironment() : name;
#else
    std::string name;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            name = locales[0].language;
            if (locales[0].country) name += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return name.empty() ? LanguageFromEnvironment() : name;
#endif
}

}  // namespace lh
