#pragma once
// SDL2 itself, loaded when the game first needs it rather than before it starts. Loading SDL maps the
// library and the fifty it brings (X11, Wayland, PulseAudio, ...): about 6 ms of every start, while a
// headless run never asks SDL for anything and a window run can read its content meanwhile. Where this is
// built (Linux on x86-64), every SDL_ function the headers declare is a jump through a slot that the
// first call fills from the library; elsewhere SDL is linked as usual and these do nothing.

#include <initializer_list>
#include <string>

namespace lh::SdlLibrary {

// The library's file.
inline constexpr const char* DefaultFile = "libSDL2-2.0.so.0";

// Starts loading the library on another thread, and after it the libraries `after` names (loaded again
// later by their own users, they are then found loaded); later calls do nothing.
void StartLoading(std::initializer_list<const char*> after = {});
// Waits until the library is loaded (loading it here if nothing started it). False, with the reason in
// `error`, when it cannot be: then no SDL function may be called.
bool Ready(std::string& error);
// Whether the library is loaded at run time in this build.
bool AtRunTime();

// Loads `file` and looks up `name` in it, without touching the game's own SDL: what the first call of an
// SDL function does, for the tests. Null, with the reason in `error`, when either fails.
void* LoadFunction(const char* file, const char* name, std::string& error);

}  // namespace lh::SdlLibrary
