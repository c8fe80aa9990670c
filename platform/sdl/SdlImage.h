#pragma once
// SDL_image, for the SVG pictures and the PNG screenshots. Natively its library (and the eight picture
// libraries it brings, from libpng to libtiff) is loaded on another core while the game reads its
// content, rather than before the game starts: about 1 ms of every start. In a browser build it is
// linked in.

#include <SDL_rwops.h>
#include <SDL_surface.h>

#include <memory>
#include <string>

namespace lh {

class SdlImage {
public:
    // The library's file, where it is loaded rather than linked in.
    static constexpr const char* DefaultLibrary = "libSDL2_image-2.0.so.0";

    // The game's own, from DefaultLibrary.
    static SdlImage& Shared();

    // Loads from `library` (tests name a missing one).
    explicit SdlImage(std::string library = DefaultLibrary);
    ~SdlImage();
    SdlImage(const SdlImage&) = delete;
    SdlImage& operator=(const SdlImage&) = delete;

    // Starts loading the library on another core; later calls do nothing. Any thread may call it.
    void StartLoading();
    // Waits until the library is loaded (loading it here if nothing started it). False, with the reason
    // in `error`, when it cannot be. Any thread may call it.
    bool Ready(std::string& error);
    // IMG_LoadSizedSVG_RW, and IMG_SavePNG_RW into `file`, waiting for the library. Without it, or when
    // any write of the file fails (also its last, at its close): null, or -1, with SDL's error set.
    SDL_Surface* LoadSizedSvg(SDL_RWops* rw, int width, int height);
    int SavePng(SDL_Surface* surface, const char* file);

    struct Loaded;

private:
    std::unique_ptr<Loaded> loaded;
};

}  // namespace lh
