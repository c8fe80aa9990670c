#include "RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace lh {

namespace {
// What software OpenGL implementations call themselves in GL_RENDERER, in lower case: Mesa's
// ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"), Windows' own ("GDI Generic"),
// Google's SwiftShader ("Google SwiftShader", "ANGLE (..., SwiftShader Device ...)") and Microsoft's
// ("D3D12 (Microsoft Basic Render Driver)").
constexpr std::string_view SoftwareGlNames[] = {"llvmpipe",    "softpipe",    "software rasterizer",
                                                "swiftshader", "gdi generic", "basic render driver"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
}  // namespace

bool IsSoftwareGl(std::string_view glRenderer) {
    const std::string lower = Lower(glRenderer);
    return std::any_of(std::begin(SoftwareGlNames), std::end(SoftwareGlNames),
                       [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

std::optional<RendererChoice> ChooseBeforeGl(std::string_view forced, std::optional<bool> directGl) {
    if (!forced.empty()) return RendererChoice{false, "asked for by SDL_RENDER_DRIVER"};
    if (directGl == false)
        return RendererChoice{true, "the X server offers no direct rendering: OpenGL would draw on the CPU"};
    return std::nullopt;
}

RendererChoice ChooseRenderer(std::string_view driver, std::string_view glRenderer, std::string_view forced) {
    if (!forced.empty()) return {false, "asked for by SDL_RENDER_DRIVER"};
    if (driver == "software") return {false, "no accelerated renderer"};
    if (glRenderer.empty()) return {false, "accelerated"};
    if (IsSoftwareGl(glRenderer)) return {true, "OpenGL is " + std::string(glRenderer) + ": it draws on the CPU"};
    return {false, "OpenGL is " + std::string(glRenderer)};
}

}  // namespace lh
