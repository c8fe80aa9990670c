/*
 * Turns one seed into four state words that each draw advances, so the same calls in the same
 * order repeat the same values.
 */
#include "Random.h"

namespace lh {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay within 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances the local seed, so the words differ and cannot all be zero, a state Next
    // would never leave.
    for (auto& s : state) s = SplitMix(seed);
}

// xoshiro256**: small, fast and identical everywhere, unlike the standard distributions.
uint64_t Random::Next() {
    uint64_t result = Rotl(state[1] * 5, 7) * 9;
    // Taken before state[1] changes below.
    uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    // An empty range uses up no draw.
    if (b <= a) return a;
    // Widened first, as b - a can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Next() % span));
}

float Random::Range(float a, float b) {
    return RealFromBits(static_cast<uint32_t>(Next() >> (64 - RealBits)), a, b);
}

// 24 random bits over 2^24 - 1 steps, so both ends can come up.
float Random::RealFromBits(uint32_t bits24, float a, float b) {
    double u = static_cast<double>(bits24) / static_cast<double>((1u << RealBits) - 1);
    return static_cast<float>(a + (b - a) * u);
}

}  // namespace lh
