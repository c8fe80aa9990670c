// littlehands_icon SVG SIZE FILE.png: draws the icon at SIZE x SIZE pixels with the SVG renderer the game
// draws its pictures with, for the desktop's icon theme.

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "SdlImage.h"

int main(int argc, char** argv) {
    int size = 0;
    if (argc != 4 || std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), size).ec != std::errc() || size < 1 ||
        size > 4096) {
        std::fprintf(stderr, "usage: littlehands_icon SVG SIZE FILE.png\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    SDL_RWops* rw = in ? SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())) : nullptr;
    SDL_Surface* picture = rw ? lh::SdlImage::Shared().LoadSizedSvg(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture || lh::SdlImage::Shared().SavePng(picture, argv[3]) != 0) {
        std::fprintf(stderr, "littlehands_icon: cannot draw %s at %d px into %s: %s\n", argv[1], size, argv[3],
                     SDL_GetError());
        SDL_FreeSurface(picture);
        return 1;
    }
    SDL_FreeSurface(picture);
    return 0;
}
