/*
 * Pins the generator's exact output for two seeds, then checks that reseeding repeats a sequence
 * and that values stay within 0 and RANDOM_MAX. The helper seeds before drawing, so no result
 * depends on earlier draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace {

std::vector<int> draw(uint32_t seed, int n)
{
    plat::seedRandom(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(plat::random());
    return out;
}

TEST(Random, KnownSequences)
{
    EXPECT_EQ(draw(1, 5), (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
    EXPECT_EQ(draw(12345, 3), (std::vector<int>{21468, 9988, 22117}));
}

TEST(Random, ReseedingRepeatsAndStaysInRange)
{
    auto a = draw(0xDEADBEEF, 10000);
    EXPECT_EQ(a, draw(0xDEADBEEF, 10000));
    int lo = plat::RANDOM_MAX, hi = 0;
    for (int v : a) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0);
    EXPECT_LE(hi, plat::RANDOM_MAX);
    // Catches a generator that repeats correctly but is stuck in a narrow band.
    EXPECT_GT(hi - lo, plat::RANDOM_MAX / 2);
}

}   // namespace
