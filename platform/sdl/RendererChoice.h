#pragma once
// Which SDL renderer the window draws with. An accelerated renderer is worth it on a real GPU; on a
// software OpenGL (Mesa's llvmpipe or softpipe, Windows' "GDI Generic", SwiftShader), drawing the frame
// through GL costs several times what SDL's own software renderer costs for the same pixels, so the
// software renderer is taken instead. SDL_RENDER_DRIVER, when set, always has the last word.

#include <optional>
#include <string>
#include <string_view>

namespace lh {

struct RendererChoice {
    bool software = false;  // replace the renderer SDL made by its software renderer
    std::string reason;     // why, in a few words, for the trace's first-frame line
};

// The choice where it can be made before any GL is asked: when SDL_RENDER_DRIVER (`forced`) is set, or the
// X server offers no direct rendering (`directGl` false: neither DRI3, DRI2 nor NVIDIA's GLX), so that any
// GL there draws on the CPU. Nothing when GL must be asked (`directGl` true, or not known off X11).
std::optional<RendererChoice> ChooseBeforeGl(std::string_view forced, std::optional<bool> directGl);

// The choice for a renderer SDL made: `driver` is its name ("opengl", "software", ...), `glRenderer` the
// GL_RENDERER string of its context (empty when it is no GL renderer, or GL would not say), `forced` the
// value of SDL_RENDER_DRIVER (empty when unset).
RendererChoice ChooseRenderer(std::string_view driver, std::string_view glRenderer, std::string_view forced);

// True when a GL_RENDERER string names an implementation that draws on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

}  // namespace lh
