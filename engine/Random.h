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
    // A real from a to b, both ends included.
    float Range(float a, float b);
    uint64_t Next();

private:
    uint64_t state[4];
};

}  // namespace lh
