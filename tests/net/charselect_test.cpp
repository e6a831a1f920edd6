// Character selection: the CharList field map and its checks, the slot
// figure, cycling the look, deletion with Ctrl and the failure texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/action.h"
#include "core/charslot.h"
#include "core/keystate.h"
#include "core/proc.h"
#include "graphics/graphicnumber.h"
#include "net/charselect.h"
#include "net/login.h"
#include "platform/keys.h"
#include "test_env.h"

namespace {

using CharSelectTest = GameTest;

// With the task list running, for the slot figures.
class CharSelectTaskTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Comes after the base set-up, and endAction is called before the base tear-down, so the
        // task list lives inside the game environment.
        initAction();
    }
    void TearDown() override
    {
        endAction();
        GameTest::TearDown();
    }
};

// setCharSlot gets writable local copies, since the arguments here are mostly string literals.
// Names over 255 and records over 511 characters would be cut by snprintf.
int fill(const char* name, const char* record)
{
    char n[256], r[512];
    std::snprintf(n, sizeof n, "%s", name);
    std::snprintf(r, sizeof r, "%s", record);
    return setCharSlot(n, r);
}

TEST_F(CharSelectTest, FieldMap)
{
    // The record counts from field 0: slot, look, list number, five points in fields 3 to 7, four
    // attributes in 8 to 11, list count, a field not compared here, id, text, look set, extra
    // value and the deletable flag in field 18.
    ASSERT_EQ(fill("Hero", "1|240175|-12|1|2|3|4|5|15|29|30|99|345|x|777|Plain\\ntext|0|88|1"), 0);
    const CHAR_LIST_DATA& c = charSlot[1];
    EXPECT_STREQ(c.name, "Hero");
    EXPECT_EQ(c.lookGraphic, 240175);
    EXPECT_EQ(c.listNumber, -12);
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(c.pointValues[k], k + 1);
    // The record's 15, 29, 30 and 99 are divided by ten with the remainder dropped, so 29 gives 2,
    // not 3.
    const int attributes[4] = {1, 2, 3, 9};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(c.attributeValues[k], attributes[k]);
    EXPECT_EQ(c.listCount, 345);
    EXPECT_EQ(c.charId, 777);
    // The backslash and n of the record have become one real line break.
    EXPECT_STREQ(c.listText, "Plain\ntext");
    EXPECT_EQ(c.lookSet, 0);
    EXPECT_EQ(c.extraValue, 88);
    EXPECT_EQ(c.deletable, 1);
    EXPECT_EQ(isCharSlotUsed(1), 1);
    EXPECT_EQ(isCharSlotUsed(0), 0);
    EXPECT_EQ(hasCharName("Hero"), 1);
    // Names are compared with case.
    EXPECT_EQ(hasCharName("hero"), 0);
}

TEST_F(CharSelectTest, NamesAndBadValues)
{
    ASSERT_EQ(fill("ABCDEFGHIJKLMNOP", "0|30000"), 0);
    EXPECT_STREQ(charSlot[0].name, "ABCDEFGHIJKLMNOP");
    ASSERT_EQ(fill("ABCDEFGHIJKLMNOPQ", "0|30000"), 0);
    EXPECT_STREQ(charSlot[0].name, "???");
    // Missing numbers read as -1.
    EXPECT_EQ(charSlot[0].charId, -1);
    EXPECT_EQ(charSlot[0].lookSet, -1);

    // A slot 2 or a missing slot changes nothing.
    EXPECT_EQ(fill("Other", "2|30000"), -1);
    EXPECT_EQ(fill("Other", ""), -1);
    // Both refused calls must leave slot 0 as it was, including its name.
    EXPECT_STREQ(charSlot[0].name, "???");

    std::string longText(90, 'x');
    // Each bad value is handled by itself and the record is still accepted: 123456 is capped at
    // 9999, 99999 becomes 0, look set 9 becomes -1 and the 90-character text is cut to 63.
    std::string record = "0|150000|99999|1|1|1|1|1|1|1|1|1|123456|x|5|" + longText + "|9";
    ASSERT_EQ(fill("Bad", record.c_str()), 0);
    const CHAR_LIST_DATA& c = charSlot[0];
    EXPECT_EQ(c.lookGraphic, 0);   // unknown look: the default figure
    EXPECT_EQ(c.listNumber, 0);    // not a 16-bit number
    EXPECT_EQ(c.listCount, 9999);
    EXPECT_EQ(c.lookSet, -1);   // not a look set
    EXPECT_EQ(std::strlen(c.listText), 63u);
}

TEST_F(CharSelectTest, FigureAnimation)
{
    // Look and set are both input and output. A set of -1 is replaced: 240000 gets set 1 and
    // 242799 gets set 2. Look 12 is itself changed to 33100, while 150000 keeps its number and
    // only shows the default animation.
    struct Case {
        int look, set;
        int anime, lookOut, setOut;
    } cases[] = {
        {240000, 0, 100002, 240000, 0},
        {240175, 1, 105045, 240175, 1},
        {240000, -1, 105002, 240000, 1},
        {241400, 0, 106002, 241400, 2},   // second face set: always set 2
        {242799, -1, 106402 + 18, 242799, 2},
        {241400, 7, 106002, 241400, 7},
        {33100, 0, 100900, 33100, 0},
        {33101, 0, 100901, 33101, 0},
        {12, 0, 100900, 33100, 0},
        {150000, 0, 100900, 150000, 0},   // no look of the 14: default figure
        {242900, 0, 100900, 242900, 2},
    };
    for (const auto& c : cases) {
        // Copies, because getSlotFigureAnime writes its corrections through the pointers and the
        // table is const.
        int look = c.look, set = c.set;
        EXPECT_EQ(getSlotFigureAnime(&look, &set), c.anime) << c.look;
        EXPECT_EQ(look, c.lookOut) << c.look;
        EXPECT_EQ(set, c.setOut) << c.look;
    }
}

TEST_F(CharSelectTest, CyclingTheLook)
{
    CHAR_LIST_DATA c{};
    c.lookGraphic = 30000;
    // Three steps forward visit classes 1 and 2 and come back to class 0, so the third must give
    // exactly the starting number 30000. Backwards from there the first step wraps straight to
    // class 2.
    cycleSlotLook(c, 1);
    EXPECT_EQ(getLookClass(c.lookGraphic), 1);
    EXPECT_EQ(c.lookGraphic, convertGraphicNo30To200(30000));
    cycleSlotLook(c, 1);
    EXPECT_EQ(getLookClass(c.lookGraphic), 2);
    EXPECT_EQ(c.lookGraphic, 240000);
    cycleSlotLook(c, 1);
    EXPECT_EQ(c.lookGraphic, 30000);
    cycleSlotLook(c, -1);
    EXPECT_EQ(c.lookGraphic, 240000);
    cycleSlotLook(c, -1);
    EXPECT_EQ(getLookClass(c.lookGraphic), 1);

    // These two figures are left out of the cycle and keep their number.
    for (int fixed : {33100, 33101}) {
        c.lookGraphic = fixed;
        cycleSlotLook(c, 1);
        EXPECT_EQ(c.lookGraphic, fixed);
    }
}

TEST_F(CharSelectTest, DeleteNeedsCtrl)
{
    procNo = PROC_CHAR_SELECT;
    procSubNo = CHARSEL_DELETE_QUESTION;
    // 0 stands for no answer yet, so the question stays open.
    takeDeleteAnswer(0);
    EXPECT_EQ(procSubNo, CHARSEL_DELETE_QUESTION);
    takeDeleteAnswer(1);
    EXPECT_EQ(procSubNo, CHARSEL_DELETE_QUESTION);
    // The same answer 1 that was ignored above starts the deletion once Ctrl is held.
    keyState[plat::VKEY_CONTROL] = KEY_HOLD;
    takeDeleteAnswer(1);
    EXPECT_EQ(procSubNo, CHARSEL_DELETING);

    procSubNo = CHARSEL_DELETE_QUESTION;
    // Answer 2 drops the question and returns to the figures, even though Ctrl is still held here.
    takeDeleteAnswer(2);
    EXPECT_EQ(procSubNo, CHARSEL_FIGURES);
}

TEST_F(CharSelectTest, ListAndDeleteResults)
{
    const std::string maintenance =
        "\xc7\xf6\xc0\xe7 \xc0\xcc \xbc\xad\xb9\xf6\xb4\xc2 \xb8\xde\xc0\xce\xc6\xae\xb3\xcd\xbd\xba\xc1\xdf\xc0\xd4\xb4\xcf\xb4\xd9. ";   // 현재 이 서버는 메인트넌스중입니다.
    const std::string online =
        "\xb4\xcb\xd5\xca\xba\xc5\xd2\xd1\xbe\xad\xd4\xda\xcf\xdf, \xc7\xeb\xce\xf0\xd6\xd8\xb8\xb4\xb5\xc7\xc2\xbd!";   // 此帐号已经在线, 请勿重复登陆!
    const std::string noAnswer =
        "\xbc\xad\xb9\xf6\xc0\xc7 \xc0\xc0\xb4\xe4\xc0\xcc \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9. ";   // 서버의 응답이 없습니다.
    const std::string deleteFailed =
        "\xc4\xb3\xb8\xaf\xc5\xcd \xbb\xe8\xc1\xa6\xbf\xa1 \xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9. ";   // 캐릭터 삭제에 실패했습니다.
    struct Case {
        int result, sub;
        const std::string* text;
    } list[] = {{-3, CHARSEL_MAINTENANCE, &maintenance},
                {-2, CHARSEL_LIST_FAILED, &online},
                {-1, CHARSEL_LIST_FAILED, &noAnswer}};
    for (const auto& c : list) {
        // Set again for each row, because the previous result has already moved the state on.
        procSubNo = CHARSEL_LIST;
        takeCharListResult(c.result);
        EXPECT_EQ(procSubNo, c.sub) << c.result;
        EXPECT_EQ(charSelectState.charSelectMessage, *c.text) << c.result;
    }
    procSubNo = CHARSEL_LIST;
    takeCharListResult(1);
    EXPECT_EQ(procSubNo, CHARSEL_EDITION);

    // Result -1 gives the same text as for the list; -2 has its own text for a deletion.
    Case deletion[] = {{-2, CHARSEL_DELETE_FAILED, &deleteFailed}, {-1, CHARSEL_DELETE_FAILED, &noAnswer}};
    for (const auto& c : deletion) {
        procSubNo = CHARSEL_DELETING;
        takeCharDeleteResult(c.result);
        EXPECT_EQ(procSubNo, c.sub) << c.result;
        EXPECT_EQ(charSelectState.charSelectMessage, *c.text) << c.result;
    }
    ASSERT_EQ(fill("Gone", "1|240000"), 0);
    // The delete result carries no slot number; the slot to empty is taken from charSlotNo.
    charSlotNo = 1;
    procSubNo = CHARSEL_DELETING;
    takeCharDeleteResult(1);
    // Success goes back to the state that builds the slot figures, not straight to CHARSEL_SLOTS.
    EXPECT_EQ(procSubNo, CHARSEL_FIGURES);
    EXPECT_EQ(isCharSlotUsed(1), 0);
}

TEST_F(CharSelectTaskTest, FiguresForUsedSlotsOnly)
{
    // Field 16 is look set 1, and look 240000 with that set gives animation 105002; with set 0 it
    // would be 100002.
    ASSERT_EQ(fill("Hero", "0|240000|1|1|1|1|1|1|1|1|1|1|1|x|5|t|1|0|1"), 0);
    procNo = PROC_CHAR_SELECT;
    procSubNo = CHARSEL_FIGURES;
    // A single run builds the figures and moves on to CHARSEL_SLOTS.
    runCharSelectProc();
    EXPECT_EQ(procSubNo, CHARSEL_SLOTS);
    ASSERT_NE(charSelectState.slotFigure[0], nullptr);
    EXPECT_EQ(charSelectState.slotFigure[0]->animNo, 105002);
    EXPECT_EQ(charSelectState.slotFigure[0]->x, 163);
    EXPECT_EQ(charSelectState.slotFigure[1], nullptr);
}

}   // namespace
