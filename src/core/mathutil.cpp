/*
 * Answers sines and angles from precomputed tables and supplies random numbers. buildTables must
 * run before getSin, getCos or getAngle, and initRandomTable before getRandomTableValue, or they
 * read unfilled tables.
 */
#include "core/mathutil.h"

#include <cmath>

#include "core/state.h"
#include "platform/random.h"

// Rounding to six places turns leftovers such as the tiny sine of 180 degrees into exactly 0.
static double round6(double v) { return std::round(v * 1e6) / 1e6; }

void buildTables()
{
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 360; k++)
        sinTbl[k] = round6(std::sin(k * pi / 180.0));
    for (int k = 0; k <= 64; k++)
        atanTbl[k] = round6(std::atan(k / 64.0) * 180.0 / pi);
}

void normalizeAngle(float* angle)
{
    // Far from the circle, steps of 360 no longer change a float: fold first.
    if (!std::isfinite(*angle))
        *angle = 0.0f;
    else if (std::fabs(*angle) >= 36000.0f)
        *angle = std::fmod(*angle, 360.0f);
    while (*angle < 0.0f)
        *angle += 360.0f;
    // Also needed after the loop above: a tiny negative angle plus 360 rounds to exactly 360,
    // which would be past the sine table.
    while (*angle >= 360.0f)
        *angle -= 360.0f;
}

float getSin(float angle)
{
    normalizeAngle(&angle);
    int deg = (int)angle;
    if (deg < 0 || deg >= 360)
        deg = 0;
    return (float)sinTbl[deg];
}

float getCos(float angle) { return getSin(angle + 90.0f); }

float getAngle(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return 0.0f;
    // Bit 0 is a negative dx, bit 1 a negative dy, bit 2 a steep line. For (-1, 2) the case is 5,
    // the ratio 32 and r about 26.57, giving 116.57 degrees.
    int oct = (dx < 0 ? 1 : 0) | (dy < 0 ? 2 : 0);
    float ax = std::fabs(dx), ay = std::fabs(dy);
    float ratio;
    if (ax >= ay) {
        ratio = 64.0f * ay / ax;
    } else {
        oct |= 4;
        ratio = 64.0f * ax / ay;
    }
    if (!(ratio >= 0.0f))   // both infinite or not a number
        ratio = 0.0f;
    int m = (int)ratio;
    if (m > 64)
        m = 64;
    // At exactly 45 degrees m is 64, so the upper neighbour stays on the last entry.
    int n = m + 1 > 64 ? 64 : m + 1;
    float f = ratio - (float)m;
    float r = (float)(atanTbl[m] * (1.0 - f) + atanTbl[n] * f);
    switch (oct) {
    case 0: return r;
    case 1: return 180.0f - r;
    case 2: return 360.0f - r;
    case 3: return r + 180.0f;
    case 4: return 90.0f - r;
    case 5: return r + 90.0f;
    case 6: return r + 270.0f;
    default: return 270.0f - r;
    }
}

int getRandom(int low, int high)
{
    // A high of -1, as count - 1 gives for an empty list, returns 0 instead of dividing by zero
    // when low is 0.
    if (high == -1)
        return 0;
    return low + plat::random() % (high - low + 1);
}

void initRandomTable()
{
    int start = plat::random() % 100;
    // Writes 0 to 99 in rising order from a random slot: with start 97, slots 97 to 99 get 0 to 2
    // and slot 0 gets 3.
    for (int i = 0; i < 100; i++)
        randomTbl[(start + i) % 100] = i;
}

int getRandomTableValue()
{
    int& idx = randomTbl[100];
    if (idx < 0 || idx > 99)
        idx = 0;
    int v = randomTbl[idx];
    idx = idx == 99 ? 0 : idx + 1;
    return v;
}

// The distance stays squared, so limits compared with it must be squared too.
float getDistance2(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1, dy = y2 - y1;
    return dx * dx + dy * dy;
}
