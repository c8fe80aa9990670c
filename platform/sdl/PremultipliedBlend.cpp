#include "PremultipliedBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LH_BLEND_AVX2 1
#endif

namespace lh {

namespace {

// SDL's sums (its x86-64 blend of a picture with alpha onto one of the same channel order): a channel is
// (picture * alpha >> 8) + (target * (255 - alpha) >> 8), alpha's own picture value being alpha * 255 >> 8,
// that is alpha - 1; a clear pixel leaves the target as it is, a solid one is copied.
Uint32 OverPixel(Uint32 source, Uint32 target) {
    const Uint32 alpha = source >> 24;
    if (alpha == 0) return target;
    if (alpha == 255) return source;
    const Uint32 keep = 255 - alpha;
    Uint32 out = ((alpha - 1) + (((target >> 24) * keep) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((source >> shift) & 0xFF) + ((((target >> shift) & 0xFF) * keep) >> 8)) << shift;
    return out;
}

void OverRow(const Uint32* source, const Uint32* under, Uint32* target, int width) {
    for (int x = 0; x < width; ++x) target[x] = OverPixel(source[x], under[x]);
}

#if defined(__SSE2__)
// Two pixels as 16-bit lanes (blue, green, red, alpha): the premultiplied source's plus the target's times
// what the source's alpha leaves of it.
__m128i OverHalf(__m128i source, __m128i target) {
    const __m128i zero = _mm_setzero_si128();
    // Each pixel's alpha in all four of its lanes.
    __m128i alpha = _mm_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i clear = _mm_cmpeq_epi16(alpha, zero);
    const __m128i solid = _mm_cmpeq_epi16(alpha, _mm_set1_epi16(255));
    // 255 - alpha, and 256 for a clear pixel, which so keeps the target whole (255 - 0 would take one off).
    const __m128i keep = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(255), alpha), clear);
    // The alpha lane adds alpha - 1 but for a clear or a solid pixel.
    const __m128i alphaLane = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
    const __m128i less = _mm_andnot_si128(_mm_or_si128(clear, solid), alphaLane);
    const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(target, keep), 8);
    return _mm_sub_epi16(_mm_add_epi16(source, kept), less);
}

void OverRowSse2(const Uint32* source, const Uint32* under, Uint32* target, int width) {
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
        __m128i* at = reinterpret_cast<__m128i*>(target + x);
        // Clear pixels (all round a bubble) leave what lies there as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) {
            if (under != target) _mm_storeu_si128(at, t);
            continue;
        }
        const __m128i low = OverHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero));
        const __m128i high = OverHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero));
        // The sums never pass 255: a premultiplied channel is at most alpha * 255 / 256.
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    OverRow(source + x, under + x, target + x, width - x);
}
#endif

#if defined(LH_BLEND_AVX2)
// OverHalf for four pixels at a time, two in each 128-bit half.
__attribute__((target("avx2"))) __m256i OverHalfAvx2(__m256i source, __m256i target) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i alpha = _mm256_shufflelo_epi16(source, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm256_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i clear = _mm256_cmpeq_epi16(alpha, zero);
    const __m256i solid = _mm256_cmpeq_epi16(alpha, _mm256_set1_epi16(255));
    const __m256i keep = _mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), alpha), clear);
    const __m256i alphaLane = _mm256_set_epi16(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    const __m256i less = _mm256_andnot_si256(_mm256_or_si256(clear, solid), alphaLane);
    const __m256i kept = _mm256_srli_epi16(_mm256_mullo_epi16(target, keep), 8);
    return _mm256_sub_epi16(_mm256_add_epi16(source, kept), less);
}

// OverRowSse2 eight pixels at a time, where the CPU has AVX2 (the same sums).
__attribute__((target("avx2"))) void OverRowAvx2(const Uint32* source, const Uint32* under, Uint32* target, int width) {
    const __m256i zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + x));
        __m256i* at = reinterpret_cast<__m256i*>(target + x);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(s, zero)) == -1) {
            if (under != target) _mm256_storeu_si256(at, t);
            continue;
        }
        const __m256i low = OverHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero));
        const __m256i high = OverHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero));
        _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
    }
    OverRowSse2(source + x, under + x, target + x, width - x);
}

// Asked once: every row of every blend takes the same path.
bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

void PremultipliedBlend::Premultiply(const Uint32* picture, int pitch, int width, int height, Uint32* out) {
    for (int y = 0; y < height; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(picture) + y * pitch);
        for (int x = 0; x < width; ++x) {
            const Uint32 p = row[x], alpha = p >> 24;
            if (alpha == 0 || alpha == 255) {
                *out++ = alpha == 0 ? 0 : p;
                continue;
            }
            Uint32 q = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8) q |= ((((p >> shift) & 0xFF) * alpha) >> 8) << shift;
            *out++ = q;
        }
    }
}

void PremultipliedBlend::Over(const Uint32* source, int sourcePitch, Uint32* target, int targetPitch, int width,
                              int height) {
    OverOnto(source, sourcePitch, target, targetPitch, target, targetPitch, width, height);
}

void PremultipliedBlend::OverOnto(const Uint32* source, int sourcePitch, const Uint32* under, int underPitch,
                                  Uint32* target, int targetPitch, int width, int height) {
#if defined(LH_BLEND_AVX2)
    if (HasAvx2()) {
        for (int y = 0; y < height; ++y, source += sourcePitch, under += underPitch, target += targetPitch)
            OverRowAvx2(source, under, target, width);
        return;
    }
#endif
#if defined(__SSE2__)
    for (int y = 0; y < height; ++y, source += sourcePitch, under += underPitch, target += targetPitch)
        OverRowSse2(source, under, target, width);
#else
    OverPlain(source, sourcePitch, under, underPitch, target, targetPitch, width, height);
#endif
}

void PremultipliedBlend::OverPlain(const Uint32* source, int sourcePitch, const Uint32* under, int underPitch,
                                   Uint32* target, int targetPitch, int width, int height) {
    for (int y = 0; y < height; ++y, source += sourcePitch, under += underPitch, target += targetPitch)
        OverRow(source, under, target, width);
}

}  // namespace lh
