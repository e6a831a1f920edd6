/*
 * Translates picture numbers between three numberings of the same map and object pictures, and
 * maps character sprites to their riding sprites. The conversions are plain arithmetic plus one
 * block table, and a number outside their ranges comes back unchanged, so callers need not test it
 * first.
 */
#include "graphics/graphicnumber.h"

namespace {

// First number of each block of 100 in the 200000 numbering; block i
// corresponds to 241400 + 100 i.
constexpr int blockTable[14] = {200000, 200200, 200800, 201000, 201200, 201400, 201600,
                                200400, 200600, 201800, 202000, 202200, 202400, 202600};

struct RidingRange {
    int first, last, base;
};
constexpr RidingRange ridingRanges[6] = {
    {100000, 100173, 0},  {100250, 100423, 28},  {105000, 105173, 56},
    {105250, 105423, 84}, {106000, 106173, 112}, {106250, 106423, 140},
};

}   // namespace

int replaceSpriteNo(int n) { return n; }

int replaceGraphicNo(int n) { return n; }

// Classes 3 and 4 lie 37200 apart and convert into each other by that shift; class 5 converts into
// 1 and 2 through blockTable.
int classifyGraphicNo(int n)
{
    if (n >= 200000 && n <= 200799)
        return 1;
    if (n >= 200800 && n <= 202799)
        return 2;
    if (n >= 202800 && n <= 204199)
        return 3;
    if (n >= 240000 && n <= 241399)
        return 4;
    if (n >= 241400 && n <= 242799)
        return 5;
    return 0;
}

// Blocks 3 and 4 trade places: 203137 is block 3, rest 37, giving 30000 + 16000 + 1000 + 20 + 2 =
// 47022.
int convertGraphicNo200To30(int n)
{
    if (n < 202800 || n > 204199)
        return n;
    int m = n - 202800, b = m / 100, r = m % 100;
    int b2 = b == 3 ? 4 : b == 4 ? 3 : b;
    int v = 30000 + b2 * 4000 + (r / 25) * 1000 + ((r % 25) / 5) * 10 + r % 5;
    // Blocks from 7 up skip 58000 to 69999; the inverse subtracts 42000 there for the same reason.
    if (v >= 58000)
        v += 12000;
    return v;
}

int convertGraphicNo30To200(int n)
{
    if (n < 30000 || n > 97999)
        return n;
    int m = n < 70000 ? n - 30000 : n - 42000;
    int b = m / 4000, c = (m % 4000) / 1000, k = m % 1000;
    if (b == 3)
        return 203200 + (k / 10) * 5 + k % 10 + c * 25;
    int b2 = b == 4 ? 3 : b;
    return (k / 10 + b2 * 20 + c * 5 + 40560) * 5 + k % 10;
}

int convertGraphicNo240To200(int n)
{
    if (n >= 240000 && n <= 241399)
        return n - 37200;
    if (n >= 241400 && n <= 242799)
        return blockTable[(n - 241400) / 100] + n % 100;
    return n;
}

// Inverts blockTable by search: 200450 is in block 200400, entry 7, and gives 242150.
int convertGraphicNo200To240(int n)
{
    if (n >= 202800 && n <= 204200)
        return n + 37200;
    int block = n - n % 100;
    for (int i = 0; i < 14; i++)
        if (blockTable[i] == block)
            return 241400 + 100 * i + n % 100;
    return n;
}

int getRidingSpriteNo(int n)
{
    if (n == 100900)
        return 114169;
    if (n == 100901)
        return 114168;
    for (const RidingRange& r : ridingRanges)
        if (n >= r.first && n <= r.last) {
            // For 100310, d is 60, so the result is 114000 + 28 + 8 + 1 = 114037.
            int d = n - r.first;
            return 114000 + r.base + (d / 25) * 4 + (d % 25) / 6;
        }
    return n;
}
