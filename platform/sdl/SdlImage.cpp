#include "SdlImage.h"

#include <SDL_error.h>
#include <SDL_image.h>
#include <SDL_loadso.h>

#include <mutex>

#include "SdlTask.h"

namespace lh {

struct SdlImage::Loaded {
    explicit Loaded(std::string library) : library(std::move(library)) {}

    // On the loader's thread, or on the first caller's where nothing started one.
    void Load() {
#ifdef LH_IMAGE_AT_RUN_TIME
        // The library stays loaded for the life of the game, as it would linked in.
        void* handle = SDL_LoadObject(library.c_str());
        if (!handle) {
            error = std::string("the picture library cannot be loaded: ") + SDL_GetError();
            return;
        }
        loadSvg = reinterpret_cast<decltype(loadSvg)>(SDL_LoadFunction(handle, "IMG_LoadSizedSVG_RW"));
        savePng = reinterpret_cast<decltype(savePng)>(SDL_LoadFunction(handle, "IMG_SavePNG_RW"));
        if (!loadSvg || !savePng) {
            error = library + " lacks what the game needs (SDL_image 2.6 or later): " + SDL_GetError();
            loadSvg = nullptr;
            savePng = nullptr;
        }
#else
        loadSvg = &IMG_LoadSizedSVG_RW;
        savePng = &IMG_SavePNG_RW;
#endif
    }

    bool Wait(std::string& failure) {
        std::call_once(waited, [this] {
            std::call_once(started, [this] { Load(); });  // nothing started the loader
            if (loader) loader->Wait();
        });
        failure = error;
        return loadSvg != nullptr;
    }

    const std::string library;
    std::once_flag started, waited;
    std::unique_ptr<SdlTask> loader;
    // Written by the loader before it ends; read once Wait has returned.
    decltype(&IMG_LoadSizedSVG_RW) loadSvg = nullptr;
    decltype(&IMG_SavePNG_RW) savePng = nullptr;
    std::string error;
};

SdlImage& SdlImage::Shared() {
    static SdlImage shared;
    return shared;
}

SdlImage::SdlImage(std::string library) : loaded(std::make_unique<Loaded>(std::move(library))) {}

SdlImage::~SdlImage() {
    if (loaded->loader) loaded->loader->Wait();
}

void SdlImage::StartLoading() {
    Loaded& l = *loaded;
    // Where no thread can be made the library loads here and now.
    std::call_once(l.started, [&l] { l.loader = std::make_unique<SdlTask>([&l] { l.Load(); }); });
}

bool SdlImage::Ready(std::string& error) {
    return loaded->Wait(error);
}

SDL_Surface* SdlImage::LoadSizedSvg(SDL_RWops* rw, int width, int height) {
    std::string error;
    if (!Ready(error)) {
        SDL_SetError("%s", error.c_str());
        return nullptr;
    }
    return loaded->loadSvg(rw, width, height);
}

int SdlImage::SavePng(SDL_Surface* surface, const char* file) {
    std::string error;
    if (!Ready(error)) {
        SDL_SetError("%s", error.c_str());
        return -1;
    }
    SDL_RWops* out = SDL_RWFromFile(file, "wb");
    if (!out) return -1;
    int saved = loaded->savePng(surface, out, 0);
    // The file's last bytes go out only as it closes: a full disk may show there and nowhere before.
    if (SDL_RWclose(out) != 0) saved = -1;
    return saved;
}

}  // namespace lh
