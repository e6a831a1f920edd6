/*
 * Creates colour cursors from raw pixels and reads back what the headless host recorded: converted
 * colours, clamped hot spot and current handle. A handle of 0 means refusal or no cursor.
 */
#include "test_env.h"

namespace {

class Cursor : public GameTest { };

TEST_F(Cursor, SixteenBitPixelsBecomeOpaqueColoursAndZeroClear)
{
    // The pixels are 5-6-5 colours: 0xF800 is full red and becomes 0xFFFF0000, while 0 becomes
    // fully transparent.
    const uint16_t px[4] = {0, 0xF800, 0x07E0, 0xFFFF};
    int h = plat::createColorCursor(px, 2, 2, 1, 1);
    ASSERT_EQ(h, 1);
    const auto& c = host->cursors().at(0);
    EXPECT_EQ(c.argb, (std::vector<uint32_t>{0, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFFFFu}));
    plat::setCursor(h);
    EXPECT_EQ(host->currentCursor(), h);
    plat::setCursor(0);
    EXPECT_EQ(host->currentCursor(), 0);
}

TEST_F(Cursor, HotSpotIsClampedIntoThePictureAndBadSizesRefused)
{
    const uint32_t px[6] = {};
    // In a picture of 3 by 2, x -5 becomes 0 and y 9 becomes 1, the last row.
    ASSERT_EQ(plat::createColorCursor(px, 3, 2, -5, 9), 1);
    EXPECT_EQ(host->cursors()[0].hotX, 0);
    EXPECT_EQ(host->cursors()[0].hotY, 1);
    EXPECT_EQ(plat::createColorCursor(px, 0, 2, 0, 0), 0);
    EXPECT_EQ(plat::createColorCursor(static_cast<const uint32_t*>(nullptr), 3, 2, 0, 0), 0);
    EXPECT_EQ(host->cursors().size(), 1u);
}

}   // namespace
