// Hopping numbers and times, pop-up labels, the combo banner and the name
// box on the demo set's glyphs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/numbers.h"
#include "core/action.h"
#include "core/proc.h"
#include "graphics/font.h"
#include "graphics/sprmgr.h"
#include "ui/demo_fixture.h"
#include "ui/winfx.h"

namespace {

// Each test asks the battle for a number, label, banner or name box, then picks the resulting
// tasks out of the action list by their run function and checks their fields, stepping them with
// runAction where motion or lifetime matters. The list is global, so a test that loops over cases
// rebuilds it between them. Task pointers are kept across frames, which holds only until the pass
// that frees a deleted task.
class BattleNumbers : public DemoSetTest {
protected:
    void SetUp() override
    {
        DemoSetTest::SetUp();
        initAction();
        procNo = PROC_BATTLE;
    }
    // Reverse order of SetUp: the tasks end before the base fixture goes.
    void TearDown() override
    {
        endAction();
        DemoSetTest::TearDown();
    }

    // Walks the list between its two end markers, which are not results themselves. Tasks marked
    // deleted are skipped because they stay linked until a later pass frees them. The tests rely
    // on the list order: entry i is taken as the i-th glyph shown.
    static std::vector<ACTION*> tasks(ActionFunc f)
    {
        std::vector<ACTION*> v;
        for (ACTION* t = pActTop->next; t && t != pActBtm; t = t->next)
            if (t->func == f && !t->deleted)
                v.push_back(t);
        return v;
    }

    static void frames(int n)
    {
        for (int i = 0; i < n; i++)
            runAction();
    }

    // The x offset stored with a graphic. Expected positions add it because a task's x already
    // includes it.
    static int offsetX(int number)
    {
        int16_t x = 0, y = 0;
        getGraphicOffset(indexOf(number), &x, &y);
        return x;
    }
};

// A digit's graphic is 243700 + 10 * set + digit. For 905 in set 3 that gives 243739, 243730 and
// 243735; font 0 spaces them 9 apart, so they stand 0, 9 and 18 right of the start, with delays 0,
// 2 and 4.
TEST_F(BattleNumbers, NumberGlyphsAreCentredSpacedAndDelayed)
{
    struct Case {
        int value, set, font;
        std::vector<int> digits;
    };
    const Case cases[] = {
        {1234, 6, 2, {1, 2, 3, 4}},
        {7, 5, 2, {7}},
        {905, 3, 0, {9, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Empties the list, or the glyphs of the case before would be counted with this one's.
        endAction();
        initAction();
        char text[16];
        std::snprintf(text, sizeof text, "%d", c.value);
        int half = getTextWidthFixed(text) / 2;
        int spacing = c.font == 0 ? 9 : 11;
        EXPECT_EQ(showBattleNumber(300, 200, c.value, c.set, c.font), 0);
        std::vector<ACTION*> g = tasks(runHoppingGlyph);
        ASSERT_EQ(g.size(), c.digits.size());
        for (size_t i = 0; i < g.size(); i++) {
            int number = 243700 + 10 * c.set + c.digits[i];
            EXPECT_EQ(g[i]->graphicNo, indexOf(number)) << i;
            EXPECT_EQ(g[i]->animNo, 0);
            EXPECT_EQ(g[i]->x, 300 - half + offsetX(number) + (int)i * spacing) << i;
            EXPECT_EQ(g[i]->dispPrio, 207);
            // Even the first glyph, with delay 0, is created hidden; its first pass shows it.
            EXPECT_TRUE(g[i]->flags & ACT_NO_SPRITE);
            EXPECT_TRUE(g[i]->flags & ACT_SLOW);
            EXPECT_EQ(static_cast<HOP_WORK*>(g[i]->yobi)->delay, 2 * (int)i);
        }
    }
}

// Each digit waits 2i frames, jumps 8 up and falls back in 20 frames, holds
// 50 frames and goes.
TEST_F(BattleNumbers, DigitsHopOneAfterTheOtherAndGo)
{
    showBattleNumber(300, 200, 12, 6, 2);
    std::vector<ACTION*> g = tasks(runHoppingGlyph);
    ASSERT_EQ(g.size(), 2u);
    int y0 = g[0]->y, y1 = g[1]->y;
    frames(1);
    EXPECT_FALSE(g[0]->flags & ACT_NO_SPRITE);
    EXPECT_EQ(g[0]->y, y0 - 7);
    EXPECT_TRUE(g[1]->flags & ACT_NO_SPRITE);
    // The second digit has delay 2, so it is still hidden after frame 1 and makes its first move
    // on frame 3.
    frames(2);
    EXPECT_FALSE(g[1]->flags & ACT_NO_SPRITE);
    EXPECT_EQ(g[1]->y, y1 - 7);
    int top = y0;
    for (int i = 0; i < 17; i++) {
        runAction();
        top = std::min(top, g[0]->y);
    }
    EXPECT_EQ(static_cast<HOP_WORK*>(g[0]->yobi)->state, HOP_HOLDING);
    EXPECT_LT(top, y0 - 20);
    EXPECT_NEAR(g[0]->y, y0, 1);   // truncated steps: back about where it rose
    // 1 + 2 + 17 + 48 makes 68 frames with both digits alive. The first goes on frame 69, and the
    // second follows by its delay of 2, within the three frames stepped last.
    frames(48);
    EXPECT_EQ(tasks(runHoppingGlyph).size(), 2u);
    frames(1);
    EXPECT_EQ(tasks(runHoppingGlyph).size(), 1u);
    frames(3);
    EXPECT_TRUE(tasks(runHoppingGlyph).empty());
}

TEST_F(BattleNumbers, TimeTextGlyphs)
{
    struct Case {
        int seconds;
        std::vector<int> graphics;
    };
    // Minutes are unpadded and seconds take two digits: -75 is the sign 243801, then 1, the
    // separator 243802, 1 and 5. 5 seconds gives 0, separator, 0, 5, and 600 gives 1, 0,
    // separator, 0, 0.
    const Case cases[] = {
        {-75, {243801, 243701, 243802, 243701, 243705}},
        {5, {243700, 243802, 243700, 243705}},
        {600, {243701, 243700, 243802, 243700, 243700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        endAction();
        initAction();
        showBattleTime(320, 100, c.seconds);
        std::vector<ACTION*> g = tasks(runHoppingGlyph);
        ASSERT_EQ(g.size(), c.graphics.size());
        for (size_t i = 0; i < g.size(); i++)
            EXPECT_EQ(g[i]->graphicNo, indexOf(c.graphics[i])) << i;
    }
}

// A negative value has no minus in a digit set: its place stays empty
// instead of showing a glyph of another set.
TEST_F(BattleNumbers, SignAndBadDigitSetShowNoForeignGlyph)
{
    showBattleNumber(300, 200, -42, 6, 2);
    std::vector<ACTION*> g = tasks(runHoppingGlyph);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->graphicNo, indexOf(243764));
    EXPECT_EQ(g[1]->graphicNo, indexOf(243762));
    // The sign makes no task but still uses up its turn, so the 4 starts with delay 2 instead of
    // 0.
    EXPECT_EQ(static_cast<HOP_WORK*>(g[0]->yobi)->delay, 2);
    endAction();
    initAction();
    // The tasks of all three calls would pile up in one list, so the single check below covers
    // each set.
    for (int set : {-1, 10, 99})
        showBattleNumber(300, 200, 5, set, 2);
    EXPECT_TRUE(tasks(runHoppingGlyph).empty());
}

TEST_F(BattleNumbers, PopLabelHopsAndStaysSixtyFrames)
{
    EXPECT_EQ(showPopLabel(nullptr, 22459, 0, 0), nullptr);
    // Only the owner's position matters here: the label starts at it plus the given offsets, 150 -
    // 20 = 130.
    ACTION owner{};
    owner.x = 200;
    owner.y = 150;
    ACTION* t = showPopLabel(&owner, 22459, 0, -20);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 200);
    EXPECT_EQ(t->y, 130);
    EXPECT_EQ(t->dispPrio, 204);
    EXPECT_TRUE(t->flags & ACT_SLOW);
    EXPECT_EQ(t->graphicNo, indexOf(22459));
    frames(20);
    EXPECT_EQ(static_cast<LABEL_WORK*>(t->yobi)->state, 1);
    EXPECT_NEAR(static_cast<LABEL_WORK*>(t->yobi)->y, 130.0f, 0.01f);
    // Frame 78 still has the label; frame 79 removes it.
    frames(58);
    EXPECT_EQ(tasks(runPopLabel).size(), 1u);
    frames(1);
    EXPECT_TRUE(tasks(runPopLabel).empty());
}

TEST_F(BattleNumbers, ComboBannerGlyphsBySide)
{
    struct Case {
        int count, side;
        size_t glyphs;
        int baseX, baseY;
        float dir;
    };
    // Counts above 10 show as 10, so 25 uses graphic 23148. The two cases that show 10 have a
    // tenth glyph. Sides below 10 start at the right and head 270, the others start beyond the
    // left edge and head 90.
    const Case cases[] = {
        {10, 3, 10, 672, 384, 270.0f},
        {3, 3, 9, 672, 384, 270.0f},
        {25, 15, 10, -203, 96, 90.0f},
        {4, 12, 9, -203, 96, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 100 + c.side);
        endAction();
        initAction();
        showComboBanner(c.count, c.side);
        std::vector<ACTION*> g = tasks(runComboGlyph);
        ASSERT_EQ(g.size(), c.glyphs);
        int count = c.count > 10 ? 10 : c.count;
        for (size_t i = 0; i < g.size(); i++) {
            COMBO_WORK* w = static_cast<COMBO_WORK*>(g[i]->yobi);
            // k is the glyph's column in the banner, i its turn to start. From the right both
            // agree; from the left comboLeftOrder gives the column for each turn. Delay therefore
            // follows i, while graphic, place and life follow k.
            int k = c.side < 10 ? (int)i : comboLeftOrder[i];
            EXPECT_EQ(w->k, k);
            // Column 8 reuses the graphic of column 5, 23157 + 5 = 23162, so it can't follow the
            // running formula.
            int number = k == 0 ? 23138 + count : k == 8 ? 23162 : k == 9 ? 23165 : 23157 + k;
            EXPECT_EQ(g[i]->graphicNo, indexOf(number)) << i;
            EXPECT_EQ(g[i]->x, c.baseX + offsetX(number) + comboColumns[k]) << i;
            EXPECT_EQ(w->dir, c.dir);
            EXPECT_EQ(w->delay, 4 * (int)i);
            EXPECT_EQ(w->life, (8 - k) * 4);
            EXPECT_EQ((g[i]->flags & ACT_NO_SPRITE) != 0, k == 0 || k == 9) << i;
            EXPECT_FALSE(g[i]->flags & ACT_SLOW);
            EXPECT_EQ(g[i]->dispPrio, 205);
        }
    }
}

// The lower right side's banner of 10: every glyph slides in from the right
// and stops; the count and the last glyph pop up 50 frames after they
// stopped; all are gone at life 240.
TEST_F(BattleNumbers, ComboBannerLife)
{
    showComboBanner(10, 0);
    std::vector<ACTION*> g = tasks(runComboGlyph);
    ASSERT_EQ(g.size(), 10u);
    std::vector<int> startX;
    for (ACTION* t : g)
        startX.push_back(t->x);
    // The first glyph has no delay yet still waits 61 frames; the last one starts 4 * 9 = 36
    // frames after it.
    frames(61);
    EXPECT_EQ(g[0]->x, startX[0]);
    frames(2);
    EXPECT_LT(g[0]->x, startX[0]);
    EXPECT_EQ(g[9]->x, startX[9]);
    // 4 * 9 + 61 frames of waiting, 26 of sliding for the last glyph.
    frames(4 * 9 + 26);
    for (size_t i = 0; i < g.size(); i++) {
        EXPECT_EQ(g[i]->state, COMBO_STOPPED) << i;
        EXPECT_NEAR(g[i]->x, startX[i] - 240, 2) << i;
    }
    EXPECT_TRUE(g[0]->flags & ACT_NO_SPRITE);
    EXPECT_TRUE(g[9]->flags & ACT_NO_SPRITE);
    frames(55);
    EXPECT_FALSE(g[0]->flags & ACT_NO_SPRITE);
    EXPECT_FALSE(g[9]->flags & ACT_NO_SPRITE);
    // Screen y grows downward, so the smallest y is the highest point of the pop.
    int lowest = g[9]->y, y9 = g[9]->y;
    for (int i = 0; i < 30; i++) {
        runAction();
        lowest = std::min(lowest, g[9]->y);
    }
    EXPECT_LT(lowest, y9);
    EXPECT_EQ(g[9]->state, COMBO_REST);
    frames(240);
    EXPECT_TRUE(tasks(runComboGlyph).empty());
}

TEST_F(BattleNumbers, NameBoxSizeAndText)
{
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {
        {"Spirit", 1},
        {"Spirit\nof the long lake", 2},
        {"a\n\nb", 3},
    };
    int lh = fontTbl[0].lineHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        endAction();
        initAction();
        ACTION* box = showNameBox(4, c.text, 0, 100);
        ASSERT_NE(box, nullptr);
        NAME_BOX_WORK* w = static_cast<NAME_BOX_WORK*>(box->yobi);
        ASSERT_EQ(w->count, c.lines);
        int widest = 0;
        for (int i = 0; i < w->count; i++)
            widest = std::max(widest, getTextWidth(w->lines[i].data(), 0));
        const FRAME_TASK_WORK* f = static_cast<const FRAME_TASK_WORK*>(w->frame->yobi);
        int wantW = widest + 80;
        // The frame leaves 40 on each side of the text. Two or more lines add a full step per line
        // on top of the first line height: at a line height of 16, one line gives 96, two give 130
        // and three give 147. An empty line counts too.
        int wantH = 80 + lh + (c.lines >= 2 ? c.lines * (lh + 1) : 0);
        EXPECT_EQ(f->w, wantW);
        EXPECT_EQ(f->h, wantH);
        EXPECT_EQ(f->x, (640 - wantW) / 2);
        EXPECT_EQ(f->y, (480 - wantH) / 2);
    }
}

TEST_F(BattleNumbers, NameBoxShowsItsLinesOnceOpenThenGoes)
{
    ACTION* box = showNameBox(4, "Mole\nKing", 0, 3);
    ASSERT_NE(box, nullptr);
    ACTION* frame = static_cast<NAME_BOX_WORK*>(box->yobi)->frame;
    const FRAME_TASK_WORK* f = static_cast<const FRAME_TASK_WORK*>(frame->yobi);
    int guard = 0;
    // The guard bounds the wait, so a frame that never opens fails the assertion below instead of
    // hanging the test.
    while (!f->ready && guard++ < 100) {
        // Emptied before each pass, so the count afterwards is what that pass alone queued.
        textItemCount = 0;
        clearTextQueue();
        runAction();
        if (!f->ready) {
            EXPECT_EQ(textItemCount, 0);
        }
    }
    ASSERT_TRUE(f->ready);
    // Three passes, matching the duration of 3 given to the box: its time is counted from the
    // opened frame, not from its creation.
    for (int shown = 0; shown < 3; shown++) {
        textItemCount = 0;
        clearTextQueue();
        runAction();
        ASSERT_EQ(textItemCount, 2);
        EXPECT_STREQ(textQueue.items[0].text, "Mole");
        EXPECT_STREQ(textQueue.items[1].text, "King");
        EXPECT_EQ(textQueue.items[0].x, f->x + 40);
        EXPECT_EQ(textQueue.items[1].y, f->y + 40 + fontTbl[0].lineHeight + 1);
    }
    // The pass after the one that marks a task deleted frees it: read the
    // marks before each further pass.
    bool gone = false;
    for (int i = 0; i < 3 && !gone; i++) {
        gone = box->deleted;
        if (!gone)
            runAction();
    }
    EXPECT_TRUE(gone);
}

TEST_F(BattleNumbers, NameBoxDropsLinesPastItsRoom)
{
    // Twelve short lines and a long one make 13, more than the box keeps.
    std::string text;
    for (int i = 0; i < 12; i++)
        text += "line\n";
    text += std::string(100, 'x');
    ACTION* box = showNameBox(4, text.c_str(), 0, 10);
    ASSERT_NE(box, nullptr);
    NAME_BOX_WORK* w = static_cast<NAME_BOX_WORK*>(box->yobi);
    EXPECT_EQ(w->count, NAME_BOX_LINES);
    // A first argument of 99 or a third of 40 is refused with null, so callers must check the
    // result before using its work.
    EXPECT_EQ(showNameBox(99, "x", 0, 10), nullptr);
    EXPECT_EQ(showNameBox(4, "x", 40, 10), nullptr);
}

}   // namespace
