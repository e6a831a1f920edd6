/*
 * Checks the angle, sine, distance and random helpers against values worked out by hand. The
 * fixture resets the program's state before each test, and the random tests set their own seed, so
 * no test depends on what ran earlier.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/mathutil.h"
#include "game/game.h"
#include "platform/random.h"

class MathHelpers : public ::testing::Test {
protected:
    void SetUp() override { resetAllState(); }
};

TEST_F(MathHelpers, NormalizeSinCos)
{
    // Whole turns are added or taken off until the angle is in 0 up to but not including 360: 725
    // - 720 is 5, and 360 itself becomes 0.
    struct {
        float in, out;
    } cases[] = {{-30, 330}, {725, 5}, {0, 0}, {360, 0}, {-720, 0}};
    for (auto c : cases) {
        float a = c.in;
        normalizeAngle(&a);
        EXPECT_FLOAT_EQ(a, c.out) << c.in;
    }
    // Far-off and infinite angles still end on the circle (360 steps would
    // no longer change them).
    for (float far : {1e10f, -3e9f, INFINITY, -INFINITY, NAN}) {
        float a = far;
        normalizeAngle(&a);
        EXPECT_TRUE(a >= 0.0f && a < 360.0f) << far;
    }
    // The fraction of a degree is dropped: 30.9 is looked up as 30, whose sine is 0.5.
    EXPECT_FLOAT_EQ(getSin(30.9f), 0.5f);
    EXPECT_FLOAT_EQ(getCos(0), 1.0f);
    EXPECT_FLOAT_EQ(getSin(-90), -1.0f);
}

TEST_F(MathHelpers, AngleOfAVector)
{
    struct {
        float dx, dy, deg;
    } cases[] = {
        {1, 0, 0},     {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, 1, 45},
        {-1, -1, 225}, {0, 0, 0},  {1, -1, 315}, {-1, 1, 135},
    };
    for (auto c : cases)
        EXPECT_NEAR(getAngle(c.dx, c.dy), c.deg, 1e-4) << c.dx << "," << c.dy;
    float odd = getAngle(INFINITY, INFINITY);
    EXPECT_TRUE(odd >= 0.0f && odd < 360.0f);
    // Between table entries the angle is interpolated.
    EXPECT_NEAR(getAngle(2, 1), 26.565f, 0.01f);
}

TEST_F(MathHelpers, RandomHelpers)
{
    plat::seedRandom(7);
    for (int i = 0; i < 50; i++) {
        EXPECT_EQ(getRandom(3, 3), 3);
        int v = getRandom(-2, 5);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 5);
    }
    // With the upper bound one below the lower, the span high - low + 1 is 0; the call must still
    // return, and gives 0.
    EXPECT_EQ(getRandom(0, -1), 0);

    initRandomTable();
    std::set<int> seen;
    int first = getRandomTableValue();
    seen.insert(first);
    int prev = first;
    // Each draw is one more than the last, wrapping from 99 to 0. The start may be anywhere, so
    // 100 draws in a row meet all 100 values once.
    for (int i = 1; i < 100; i++) {
        int v = getRandomTableValue();
        EXPECT_EQ(v, (prev + 1) % 100);
        seen.insert(v);
        prev = v;
    }
    EXPECT_EQ(seen.size(), 100u);
    // The result is the squared distance, with no root taken: 3 * 3 + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(getDistance2(1, 2, 4, 6), 25.0f);
}

TEST_F(MathHelpers, SeededSequenceIsFixed)
{
    plat::seedRandom(1);
    int a = plat::random(), b = plat::random();
    plat::seedRandom(1);
    EXPECT_EQ(plat::random(), a);
    EXPECT_EQ(plat::random(), b);
    EXPECT_LE(a, plat::RANDOM_MAX);
}
