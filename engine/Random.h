#pragma once
// The engine's seeded generator, the same sequence for the same seed on every platform.

#include <cstdint>

namespace lh {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // An integer from a to b - 1; a when b is not above a.
    int Range(int a, int b);
    // A real from a to b, both ends included: RealFromBits of the next draw's top 24 bits.
    float Range(float a, float b);
    // The real from a to b that 24 random bits stand for: a for 0, b for 0xFFFFFF, evenly between.
    static float RealFromBits(uint32_t bits24, float a, float b);
    static constexpr int RealBits = 24;
    uint64_t Next();

private:
    uint64_t state[4];
};

}  // namespace lh
