/*
 * Checks the conversions between graphic numberings with a table of inputs and results. The
 * functions all map int to int, so one loop calls them through a pointer, and a second loop
 * converts a whole range there and back.
 */
#include <gtest/gtest.h>

#include "graphics/graphicnumber.h"

TEST(GraphicNumber, Conversions)
{
    // Many rows sit on the edges of a range, where a number just outside must come back unchanged:
    // 202799 and 98000, for example. The 200 and 240 conversions are not inverses throughout:
    // 204200 gives 241400, yet 241400 gives 200000. The riding numbers even run backwards at one
    // point, 100900 to 114169 and 100901 to 114168.
    struct Case {
        int (*f)(int);
        int in, out;
    } cases[] = {
        {convertGraphicNo200To30, 202825, 31000},
        {convertGraphicNo200To30, 203100, 46000},
        {convertGraphicNo200To30, 202800, 30000},
        {convertGraphicNo200To30, 203500, 70000},   // block 7: 58000 and more shift by 12000
        {convertGraphicNo200To30, 204199, 97044},
        {convertGraphicNo200To30, 202799, 202799},
        {convertGraphicNo30To200, 46000, 203100},
        {convertGraphicNo30To200, 31000, 202825},
        {convertGraphicNo30To200, 97044, 204199},
        {convertGraphicNo30To200, 98000, 98000},
        {convertGraphicNo240To200, 240000, 202800},
        {convertGraphicNo240To200, 241400, 200000},
        {convertGraphicNo240To200, 242799, 202699},
        {convertGraphicNo240To200, 242800, 242800},
        {convertGraphicNo200To240, 200050, 241450},
        {convertGraphicNo200To240, 200150, 200150},
        {convertGraphicNo200To240, 204200, 241400},
        {convertGraphicNo200To240, 202850, 240050},
        {getRidingSpriteNo, 100000, 114000},
        {getRidingSpriteNo, 100024, 114004},
        {getRidingSpriteNo, 100025, 114004},
        {getRidingSpriteNo, 100173, 114027},
        {getRidingSpriteNo, 100200, 100200},
        {getRidingSpriteNo, 106250, 114140},
        {getRidingSpriteNo, 100900, 114169},
        {getRidingSpriteNo, 100901, 114168},
        {classifyGraphicNo, 98000, 0},
        {classifyGraphicNo, 200799, 1},
        {classifyGraphicNo, 200800, 2},
        {classifyGraphicNo, 204199, 3},
        {classifyGraphicNo, 240000, 4},
        {classifyGraphicNo, 241400, 5},
        {classifyGraphicNo, 242800, 0},
        {replaceSpriteNo, 123456, 123456},
        {replaceGraphicNo, -7, -7},
    };
    // The input is printed because a failing row has no name.
    for (const Case& c : cases)
        EXPECT_EQ(c.f(c.in), c.out) << c.in;
    // The two old-numbering conversions are inverse on their whole range.
    for (int n = 202800; n <= 204199; n++)
        ASSERT_EQ(convertGraphicNo30To200(convertGraphicNo200To30(n)), n) << n;
}
