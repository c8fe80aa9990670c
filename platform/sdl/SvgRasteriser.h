#pragma once
// Turns an SVG picture into pixels at any size through SDL_image, stretched to fill the asked size.
// A big picture is cut into horizontal bands rasterised side by side on several cores, so a full-screen
// background is ready for the first frame.

#include <SDL_surface.h>

#include <string>

namespace lh {

class SvgRasteriser {
public:
    // Pictures with at least this many pixels are split into bands.
    static constexpr int BandPixels = 1 << 17;

    // The picture at width x height px in `format` (a 32-bit format with alpha; the texture format a
    // renderer takes without converting), or null when it cannot be read. The caller frees it.
    static SDL_Surface* Rasterise(const std::string& svg, float naturalWidth, float naturalHeight, int width,
                                  int height, Uint32 format = SDL_PIXELFORMAT_RGBA32);

    // The SVG with its root element set so rows top .. top + rows of a width x height rendering fill exactly
    // width x rows px, aspect left free; rows below 0 means all of them.
    static std::string Stretched(const std::string& svg, float naturalWidth, float naturalHeight, int width, int height,
                                 int top = 0, int rows = -1);
};

}  // namespace lh
