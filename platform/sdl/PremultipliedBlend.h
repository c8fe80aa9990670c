#pragma once
// Blending of see-through pictures kept with their colours multiplied by their alpha, straight into a
// 32-bit picture with the same order of channels (the window's own picture, in software): each channel
// is the picture's plus what lay there times (255 - alpha) / 256, one multiply-add, eight pixels at a time
// with AVX2 where the CPU has it, four with SSE2 (every x86-64), the same sums in plain C elsewhere (other
// CPUs, the browser). The sums are those of SDL's blend on x86-64, so the pixels come out as SDL's blend of the
// straight picture does, which reads and writes each pixel through its generic path.

#include <SDL_stdinc.h>

namespace lh {

class PremultipliedBlend {
public:
    // Writes the width x height px of `picture` (ARGB8888 with straight alpha, rows `pitch` bytes apart)
    // to `out` (rows packed) with red, green and blue multiplied by alpha / 256, a solid pixel as it is and
    // a clear one as 0; alpha is kept.
    static void Premultiply(const Uint32* picture, int pitch, int width, int height, Uint32* out);
    // Blends width x height px of the premultiplied `source` (rows `sourcePitch` px apart) over `target`
    // (rows `targetPitch` px apart), alpha as the channels: a clear pixel leaves the target's, a solid
    // one replaces it.
    static void Over(const Uint32* source, int sourcePitch, Uint32* target, int targetPitch, int width, int height);
    // Blends the premultiplied `source` over `under` into `target` (rows `underPitch` and `targetPitch`
    // px apart): a copy of what lies under a picture and the blend over it in one pass. `under` is either
    // `target` itself or apart from it.
    static void OverOnto(const Uint32* source, int sourcePitch, const Uint32* under, int underPitch, Uint32* target,
                         int targetPitch, int width, int height);
    // OverOnto with the plain C sums only, which the SSE2 and AVX2 paths match exactly.
    static void OverPlain(const Uint32* source, int sourcePitch, const Uint32* under, int underPitch, Uint32* target,
                          int targetPitch, int width, int height);
};

}  // namespace lh
