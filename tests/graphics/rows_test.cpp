// The row workers' vector forms give the pixels of the one-pixel form, for
// every length (whole blocks, tails, overlapping last blocks).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/pixelrows.h"

using namespace plat::rows;

// Expected rows are computed with shadeOne, one pixel at a time. Each vector form then works in
// place on a fresh copy of the same destination, so the results can be compared whole.
TEST(PixelRows, VectorFormsMatchThePixelForm)
{
    std::mt19937 rng(7);
    // The mode doubles as the index here, so COPY to ADD must stay within 0 to 3. The COPY entry
    // keeps its default weights.
    Shade shades[4];
    shades[TINT].mode = TINT;
    shades[TINT].wr = 129, shades[TINT].wg = 256, shades[TINT].wb = 40;
    shades[BLEND].mode = BLEND;
    shades[BLEND].wr = 100, shades[BLEND].wg = 129, shades[BLEND].wb = 7, shades[BLEND].wd = 127;
    shades[ADD].mode = ADD;
    shades[ADD].wr = 256, shades[ADD].wg = 200, shades[ADD].wb = 256;
    for (int mode = COPY; mode <= ADD; mode++) {
        for (bool keyed : {false, true}) {
            // Lengths sit on and beside multiples of 8, 16 and 32, so both full blocks and
            // leftovers occur.
            for (int n : {1, 7, 8, 9, 15, 16, 17, 31, 33, 64}) {
                Shade sh = shades[mode];
                sh.keyed = keyed;
                std::vector<uint16_t> src(n), dst(n), want(n), got(n);
                for (int i = 0; i < n; i++) {
                    // About a quarter of the source is forced to zero, since a random 16-bit value
                    // would rarely hit the key.
                    src[i] = static_cast<uint16_t>(rng() % 4 == 0 ? 0 : rng());
                    dst[i] = static_cast<uint16_t>(rng());
                }
                for (int i = 0; i < n; i++) {
                    want[i] = dst[i];
                    // The key test is made here, outside shadeOne: a keyed zero leaves the
                    // destination pixel as it was.
                    if (!(keyed && src[i] == 0)) {
                        switch (mode) {
                        case COPY: want[i] = shadeOne<COPY>(src[i], dst[i], sh); break;
                        case TINT: want[i] = shadeOne<TINT>(src[i], dst[i], sh); break;
                        case BLEND: want[i] = shadeOne<BLEND>(src[i], dst[i], sh); break;
                        default: want[i] = shadeOne<ADD>(src[i], dst[i], sh); break;
                        }
                    }
                }
                got = dst;
                pickRow(sh, false)(got.data(), src.data(), n, sh);
                EXPECT_EQ(got, want) << "mode " << mode << " keyed " << keyed << " n " << n;

                // Reversed reading of the reversed source.
                std::vector<uint16_t> rev(src.rbegin(), src.rend());
                got = dst;
                // The pointer starts on the last element, where rev[n - 1] equals src[0]. Reading
                // backwards therefore yields the original order, and the same expected row
                // applies.
                pickRow(sh, true)(got.data(), rev.data() + n - 1, n, sh);
                EXPECT_EQ(got, want) << "reversed mode " << mode << " n " << n;

                if (haveAvx512()) {
                    got = dst;
                    shadeRect32(got.data(), 0, src.data(), 0, n, 1, sh);
                    EXPECT_EQ(got, want) << "masked mode " << mode << " keyed " << keyed << " n " << n;
                }

                if (n >= 16 && haveAvx2()) {
                    got = dst;
                    shadeRect16(got.data(), 0, src.data(), 0, n, 1, sh);
                    EXPECT_EQ(got, want) << "rect mode " << mode << " keyed " << keyed << " n " << n;
                }

                if (!keyed && n >= 16 && haveAvx2()) {
                    got = dst;
                    shadeRun16(got.data(), src.data(), n, sh);
                    EXPECT_EQ(got, want) << "wide mode " << mode << " n " << n;
                }
            }
        }
    }
}

// Rows of the masked form go down the destination and, with a negative
// pitch, up the source; nothing past the width is written.
TEST(PixelRows, MaskedRectsStepByThePitches)
{
    if (!haveAvx512())
        GTEST_SKIP() << "no AVX-512BW";
    constexpr int W = 40, P = 48, H = 3;
    std::vector<uint16_t> src(P * H), dst(P * H, 0x1234);
    // Nonzero pixels run up to 1000 + 143 = 1143, below the fill 0x1234 (4660), so a written pixel
    // can't pass for an untouched one.
    for (int i = 0; i < P * H; i++)
        src[i] = static_cast<uint16_t>(i % 5 == 0 ? 0 : 1000 + i);
    Shade sh;
    sh.keyed = true;
    // Pitches are in bytes, hence P * 2 = 96. The source starts at its last row, so destination
    // row 0 takes source row 2.
    shadeRect32(dst.data(), P * 2, src.data() + P * (H - 1), -P * 2, W, H, sh);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < P; x++) {
            uint16_t s = src[P * (H - 1 - y) + x];
            // Columns 40 to 47 are the margin that shows any write past the width.
            uint16_t want = x < W && s != 0 ? s : 0x1234;
            ASSERT_EQ(dst[P * y + x], want) << x << "," << y;
        }
}
