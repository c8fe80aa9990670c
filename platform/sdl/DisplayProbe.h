#pragma once
// What the display and its GL say about themselves, for the window's choice of renderer
// (RendererChoice): whether the X server offers direct rendering, and the name of a GL renderer's GL.

#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace lh {

// Whether the X server of the window offers direct rendering (DRI3, DRI2 or NVIDIA's GLX): without it, GL
// there can only draw on the CPU. Asked before any GL is loaded, which a software OpenGL never gives back
// (llvmpipe stays mapped, 32 MB of it). Nothing when the window is on no X server.
std::optional<bool> X11OffersDirectGl(SDL_Window* window);

// The GL_RENDERER string of a GL renderer's context (SDL leaves it current); empty for any other renderer.
std::string GlRendererOf(SDL_Renderer* renderer);

}  // namespace lh
