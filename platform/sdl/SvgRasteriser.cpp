#include "SvgRasteriser.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "SdlTask.h"

namespace lh {

namespace {

// More bands than this gain little: each band parses the whole file again.
constexpr int MaxBands = 8;
constexpr int MinBandRows = 32;

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Rasterises and converts in one go, so a band's conversion also runs on its own core.
SDL_Surface* RasteriseWhole(const std::string& svg, int width, int height, Uint32 format) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!surface || surface->format->format == format) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

std::string SvgRasteriser::Stretched(const std::string& svg, float naturalWidth, float naturalHeight, int width,
                                     int height, int top, int rows) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    size_t i = open + 4, n = svg.size();
    std::string tag = "<svg";
    double box[4] = {0, 0, naturalWidth, naturalHeight};
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Copies the root's attributes but its size, aspect rule and view box, which are set anew below.
    while (i < n) {
        while (i < n && space(svg[i])) ++i;
        if (i >= n || svg[i] == '>' || svg[i] == '/') break;
        size_t nameStart = i;
        while (i < n && !space(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
        std::string name = svg.substr(nameStart, i - nameStart);
        while (i < n && space(svg[i])) ++i;
        if (i >= n || svg[i] != '=') {
            tag += " " + name;
            continue;
        }
        ++i;
        while (i < n && space(svg[i])) ++i;
        if (i >= n || (svg[i] != '"' && svg[i] != '\'')) break;
        size_t close = svg.find(svg[i], i + 1);
        if (close == std::string::npos) return svg;
        std::string value = svg.substr(i + 1, close - i - 1);
        std::string attribute = svg.substr(nameStart, close + 1 - nameStart);
        i = close + 1;
        if (name == "width" || name == "height" || name == "preserveAspectRatio") continue;
        if (name == "viewBox") {
            std::replace(value.begin(), value.end(), ',', ' ');
            std::istringstream in(value);
            double v[4];
            if (in >> v[0] >> v[1] >> v[2] >> v[3] && v[2] > 0 && v[3] > 0) std::copy(v, v + 4, box);
            continue;
        }
        tag += " " + attribute;
    }
    if (rows < 0) rows = height - top;
    // A band is a slice of the view box: same scale, shifted by whole pixel rows.
    double unitsPerRow = box[3] / std::max(height, 1);
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(rows) +
           "\" preserveAspectRatio=\"none\" viewBox=\"" + Number(box[0]) + " " + Number(box[1] + top * unitsPerRow) +
           " " + Number(box[2]) + " " + Number(rows * unitsPerRow) + "\"";
    return svg.substr(0, open) + tag + svg.substr(i);
}

SDL_Surface* SvgRasteriser::Rasterise(const std::string& svg, float naturalWidth, float naturalHeight, int width,
                                      int height, Uint32 format) {
    if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(format)) format = SDL_PIXELFORMAT_RGBA32;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    int bands = std::clamp(std::min(cores, height / MinBandRows), 1, MaxBands);
    if (width * static_cast<long>(height) < BandPixels || bands < 2)
        return RasteriseWhole(Stretched(svg, naturalWidth, naturalHeight, width, height), width, height, format);

    std::vector<SDL_Surface*> parts(static_cast<size_t>(bands), nullptr);
    std::vector<std::unique_ptr<SdlTask>> workers;
    int rowsEach = (height + bands - 1) / bands;
    for (int b = 0; b < bands; ++b) {
        int top = b * rowsEach, rows = std::min(rowsEach, height - top);
        if (rows <= 0) break;
        std::string part = Stretched(svg, naturalWidth, naturalHeight, width, height, top, rows);
        workers.push_back(std::make_unique<SdlTask>(
            [part = std::move(part), width, rows, format, &slot = parts[static_cast<size_t>(b)]] {
                slot = RasteriseWhole(part, width, rows, format);
            }));
    }
    for (auto& w : workers) w->Wait();

    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    bool complete = whole != nullptr;
    int row = 0;
    for (SDL_Surface* part : parts) {
        complete = complete && part && part->w == width && part->format->format == format && row + part->h <= height;
        if (complete)
            for (int y = 0; y < part->h; ++y, ++row)
                std::memcpy(static_cast<Uint8*>(whole->pixels) + static_cast<size_t>(row) * whole->pitch,
                            static_cast<const Uint8*>(part->pixels) + static_cast<size_t>(y) * part->pitch,
                            static_cast<size_t>(width) * 4);
        if (part) SDL_FreeSurface(part);
    }
    if (complete && row == height) return whole;
    if (whole) SDL_FreeSurface(whole);
    // Something went wrong with the bands (an unreadable file, a size SDL_image chose itself): the plain way.
    return RasteriseWhole(Stretched(svg, naturalWidth, naturalHeight, width, height), width, height, format);
}

}  // namespace lh
