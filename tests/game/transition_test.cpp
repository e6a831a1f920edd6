#include "game/transition.h"
#include "graphics/display_fixture.h"

namespace {

class TransitionTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        startMode(1);
        // The picture: every pixel tells its place.
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                at(pBattleSurface, x, y) = static_cast<uint16_t>(1 + x * 3 + y * 7);
    }
    // Frames until the transition reports its end (0 when it never does).
    static int run(int kind, signed char step, float accel, int limit = 2000)
    {
        newTransition = 1;
        for (int f = 1; f <= limit; f++)
            if (playTransition(kind, step, accel) == 1)
                return f;
        return 0;
    }
    static bool pictureInPlace()
    {
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                if (screen(x, y) != at(pBattleSurface, x, y))
                    return false;
        return true;
    }
};

}   // namespace

TEST_F(TransitionTest, SlideDownEndsOnFrame41) { EXPECT_EQ(run(2, 0, 0.6f), 41); }

TEST_F(TransitionTest, ArrivingKindsEndPixelExact)
{
    struct {
        int kind;
        signed char step;
        float accel;
    } cases[] = {{13, 8, 2.0f}, {15, 8, 2.0f}, {17, 32, 2.0f}, {15, 0, 0.0f}, {13, 3, 0.7f}};
    for (const auto& c : cases) {
        clearBackBuffer();
        EXPECT_GT(run(c.kind, c.step, c.accel), 1) << c.kind;
        EXPECT_TRUE(pictureInPlace()) << c.kind << " step " << int(c.step);
    }
}

TEST_F(TransitionTest, LeavingKindsClearTheScreen)
{
    for (int kind : {12, 14, 16}) {
        EXPECT_GT(run(kind, kind == 16 ? 32 : 8, 2.0f), 1) << kind;
        int left = 0;
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 5)
                left += screen(x, y) != 0;
        // Rows of the middle may still be on their way out, but most are gone.
        EXPECT_LT(left, 480 / 7 * 640 / 5 / 2) << kind;
    }
}

TEST_F(TransitionTest, FallingRowsStartSixteenAFrame)
{
    newTransition = 1;
    playTransition(16, 0, 0.0f);   // nothing moves yet; 16 rows start next
    playTransition(16, 0, 0.0f);   // rows 0 to 15 fall by one pixel
    EXPECT_EQ(screen(10, 16), at(pBattleSurface, 10, 15));
    EXPECT_EQ(screen(10, 17), at(pBattleSurface, 10, 17));
    EXPECT_EQ(screen(10, 5), at(pBattleSurface, 10, 4));
}
