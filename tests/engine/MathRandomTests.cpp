// Position equality, stepping toward a point, and the seeded random draws.

#include <gtest/gtest.h>

#include <set>

#include "EngineRig.h"
#include "Math.h"
#include "Random.h"

namespace lh::test {
namespace {

// Checks when two positions count as equal, how a point is stepped toward a target, and what the
// seeded generator draws. The position and step checks are tables of cases run through one
// parameterised test each. The generator tests start from fixed seeds, so a failure repeats from
// run to run, and one of them reads the generators of a world in a rig instead of its own. Integer
// draws leave out the upper end while real draws include both.
struct EqualCase {
    Vec3 a, b;
    bool equal;
};

std::ostream& operator<<(std::ostream& os, Vec3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const EqualCase& c) {
    return os << c.a << " and " << c.b;
}

class PositionEquality : public testing::TestWithParam<EqualCase> {};

TEST_P(PositionEquality, SamePlaceMeansASquaredDistanceBelowOneTenBillionth) {
    const EqualCase& c = GetParam();
    EXPECT_EQ(PositionsEqual(c.a, c.b), c.equal);
    EXPECT_EQ(PositionsEqual(c.b, c.a), c.equal);
}

// The limit is 1e-10 on the squared distance: 0.99e-5 squared is about 0.98e-10 and equal, 1.01e-5
// squared is about 1.02e-10 and apart. Two axes at 0.6e-5 add up to 0.72e-10, still equal.
INSTANTIATE_TEST_SUITE_P(Math, PositionEquality,
                         testing::Values(EqualCase{{1, 2, 3}, {1, 2, 3}, true},
                                         EqualCase{{0, 0, 0}, {0.99e-5f, 0, 0}, true},
                                         EqualCase{{0, 0, 0}, {1.01e-5f, 0, 0}, false},
                                         EqualCase{{5, 5, 0}, {5, 5, 2e-5f}, false},
                                         // 0.8e-5 along each axis is 1.28e-10 squared in all: apart.
                                         EqualCase{{0, 0, 0}, {0.8e-5f, 0.8e-5f, 0}, false},
                                         EqualCase{{0, 0, 0}, {0.6e-5f, 0.6e-5f, 0}, true}));

struct StepCase {
    Vec3 from, to;
    float maxStep;
    int stepsToArrive;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) {
    return os << c.from << " to " << c.to << " by " << c.maxStep;
}

class StepTowardPoint : public testing::TestWithParam<StepCase> {};

TEST_P(StepTowardPoint, NeverOvershootsAndLandsExactlyOnTheTarget) {
    const StepCase& c = GetParam();
    Vec3 p = c.from;
    float left = (c.to - c.from).Length();
    int steps = 0;
    // The cap turns a step that fails to arrive into a failed expectation below instead of a hang.
    while (!(p == c.to) && steps < 1000) {
        Vec3 next = StepToward(p, c.to, c.maxStep);
        float nowLeft = (c.to - next).Length();
        EXPECT_LE((next - p).Length(), c.maxStep * 1.0001f);
        EXPECT_LT(nowLeft, left + 1e-6f) << "moved away from the target";
        // Still on the segment: never past the target.
        EXPECT_LE((next - c.from).Length(), (c.to - c.from).Length() + 1e-5f);
        p = next;
        left = nowLeft;
        ++steps;
    }
    EXPECT_EQ(p, c.to);
    EXPECT_EQ(steps, c.stepsToArrive);
}

// A length of 1 by 0.3 reaches 0.9 in three steps, and the fourth covers the remaining 0.1. From
// (0,0,0) to (3,4,0) is 5 long, so 1.1 needs four steps to 4.4 and a fifth. Starting on the target
// takes no step at all.
INSTANTIATE_TEST_SUITE_P(Math, StepTowardPoint,
                         testing::Values(StepCase{{0, 0, 0}, {1, 0, 0}, 0.3f, 4},
                                         StepCase{{0, 0, 0}, {3, 4, 0}, 1.1f, 5},
                                         StepCase{{2, 2, 0}, {2, 2, 0}, 0.5f, 0},
                                         StepCase{{0, 0, 0}, {0.1f, 0, 0}, 5, 1},
                                         StepCase{{-1, 3, 2}, {-1, -3, 2}, 2.5f, 3}));

TEST(Random, TheSameSeedDrawsTheSameSequenceAndAnotherSeedAnother) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // One draw may match by chance, so a difference anywhere in the 200 rounds is enough.
        differs |= x != c.Range(0, 1000);
        EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    }
    EXPECT_TRUE(differs);
}

TEST(Random, TheWorldsGeneratorFollowsItsSeedAndEffectsDrawsLeaveItAlone) {
    auto draws = [](uint64_t seed, bool effects) {
        EngineRig rig{MemoryAssets{}, {.seed = seed}};
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) {
            // If both generators shared state, this extra draw would shift the list compared
            // below.
            if (effects) rig.world().EffectsRng().Range(0, 10);
            out.push_back(rig.world().Rng().Range(0, 1 << 20));
        }
        return out;
    };
    EXPECT_EQ(draws(7, false), draws(7, false));
    EXPECT_EQ(draws(7, false), draws(7, true));
    EXPECT_NE(draws(7, false), draws(8, false));
}

struct IntCase {
    int a, b;
    std::set<int> values;  // every value the draw may give, each of which must come up
};

std::ostream& operator<<(std::ostream& os, const IntCase& c) {
    return os << c.a << ".." << c.b;
}

class IntegerDraw : public testing::TestWithParam<IntCase> {};

TEST_P(IntegerDraw, DrawsFromAUpToButNotIncludingB) {
    const IntCase& c = GetParam();
    Random r(9);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int x = r.Range(c.a, c.b);
        EXPECT_TRUE(c.values.count(x)) << x;
        seen.insert(x);
    }
    EXPECT_EQ(seen, c.values);
}

// When b is not above a, the draw gives a: both 5..5 and 5..2 can only give 5.
INSTANTIATE_TEST_SUITE_P(Random, IntegerDraw,
                         testing::Values(IntCase{0, 3, {0, 1, 2}}, IntCase{-3, 2, {-3, -2, -1, 0, 1}},
                                         IntCase{5, 6, {5}}, IntCase{5, 5, {5}}, IntCase{5, 2, {5}}));

TEST(Random, RealDrawStaysWithinBothEnds) {
    Random r(3);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float low = 10, high = -10;
    for (int i = 0; i < 20000; ++i) {
        float x = r.Range(-2.0f, 3.0f);
        ASSERT_GE(x, -2.0f);
        ASSERT_LE(x, 3.0f);
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // The whole range is used, not a corner of it.
    EXPECT_LT(low, -1.99f);
    // The last 0.01 of a range 5 wide is one part in 500, so an even spread puts about 40 of the
    // 20000 draws there.
    EXPECT_GT(high, 2.99f);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

// Both ends come up: find where a generator's raw output has its top 24 bits all set (or all clear),
// then draw at that point from a generator with the same seed.
// The lowest and the highest 24 bits give the two ends exactly; a real draw is the top 24 bits of the
// next raw draw, so every end can come up.
TEST(Random, RealDrawIncludesBothEnds) {
    EXPECT_EQ(Random::RealFromBits(0, -2.0f, 3.0f), -2.0f);
    EXPECT_EQ(Random::RealFromBits(0xFFFFFFu, -2.0f, 3.0f), 3.0f);
    EXPECT_EQ(Random::RealFromBits(0x800000u, 0.0f, 1.0f), static_cast<float>(0x800000 / double(0xFFFFFF)));
    Random draws(11), raw(11);
    for (int i = 0; i < 100; ++i) {
        uint32_t bits = static_cast<uint32_t>(raw.Next() >> 40);
        EXPECT_EQ(draws.Range(-2.0f, 3.0f), Random::RealFromBits(bits, -2.0f, 3.0f)) << "draw " << i;
    }
}

}  // namespace
}  // namespace lh::test
