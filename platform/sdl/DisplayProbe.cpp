/*
 * Asks the X server for its direct rendering extensions and a GL context for its renderer name.
 * Both functions are looked up at run time, so neither library is called by a linked name. An
 * answer that could not be had stays apart from a no: the X11 probe then returns nullopt, not
 * false.
 */
#include "DisplayProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && defined(SDL_VIDEO_DRIVER_X11)
#define LH_ASK_X11 1
#include <dlfcn.h>
#endif

namespace lh {

std::optional<bool> X11OffersDirectGl(SDL_Window* window) {
#ifdef LH_ASK_X11
    SDL_SysWMinfo wm;
    // SDL_GetWindowWMInfo reads this version to know the struct's layout, so it is filled in
    // first.
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
        return std::nullopt;
    // SDL has loaded Xlib for itself: its function is looked up there.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return std::nullopt;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
    std::optional<bool> offered;
    if (query) {
        offered = false;
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(wm.info.x11.display, extension, &opcode, &event, &error)) offered = true;
        }
    }
    // RTLD_NOLOAD loads nothing but still takes a reference, which is given back here.
    dlclose(xlib);
    return offered;
#else
    (void)window;
    return std::nullopt;
#endif
}

std::string GlRendererOf(SDL_Renderer* renderer) {
#ifndef __EMSCRIPTEN__
    SDL_RendererInfo info{};
    // Six letters are compared, so "opengles2" passes as well as "opengl".
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    constexpr unsigned GlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (name) return reinterpret_cast<const char*>(name);
#else
    (void)renderer;
#endif
    return {};
}

}  // namespace lh
