// The result messages and the windows around the battle: the battle and DP
// results, the spectate box and the ambush box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/records.h"
#include "core/mapview.h"
#include "core/status.h"
#include "flow_support.h"
#include "graphics/font.h"
#include "ui/dialogs.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

// Feeds result texts to recvRS and recvRD, then opens the windows that show them and reads their
// controls. The helpers build texts with the full number of fields and run one window's update
// hook without the window system.
class BattleResults : public BattleFlowTest {
protected:
    // Joins the parts with commas even when names is empty: its comma stays and keeps the skills
    // in their place.
    static std::string rs(const std::string& members, const std::string& names, const std::string& skills)
    {
        return members + "," + names + "," + skills;
    }

    // Gives exactly RESULT_SKILLS entries, the first chosen by the caller and the rest without
    // experience.
    static std::string skillRows(const std::string& first = "0|0")
    {
        std::string s = first;
        for (int k = 1; k < RESULT_SKILLS; k++)
            s += ",0|0";
        return s;
    }

    // EXPECT is used because ASSERT cannot leave a function that returns a value; on failure the
    // caller gets null.
    static WINDOW* openNow(int id)
    {
        WINDOW* w = openWindow(id);
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Only for text controls, since the data is cast unchecked. Missing data or text reads as an
    // empty string, so the string comparisons never meet null.
    static const char* text(WINDOW* w, int index)
    {
        const auto* d = static_cast<const CTL_TEXT_DATA*>(w->controls[index].data);
        return d && d->text ? d->text : "";
    }

    static bool active(WINDOW* w, int index) { return w->controls[index].active == CTL_ACTIVE; }

    // The window's update hook for one frame.
    static void update(WINDOW* w)
    {
        // The hook is handed no window, so pCurWindow names it for the call and is put back
        // afterwards.
        WINDOW* prev = pCurWindow;
        pCurWindow = w;
        w->update(0);
        pCurWindow = prev;
    }
};

// Gains are written in base 62: digits, then a to z for 10 to 35, then A to Z for 36 to 61. So A
// reads as 36, b as 11 and Z as 61. In a member's first field -2 is the player, -1 nobody, and 0
// or more a pet row.
TEST_F(BattleResults, ExperienceRecord)
{
    std::string longName(29, 'x');
    // A bar parts the items, and \z parts an item's graphic number from its name.
    std::string names = "1\\zPotion|27401\\z" + longName + "|-1\\z";
    std::string skills = "32769|a";
    for (int k = 1; k < RESULT_SKILLS; k++)
        skills += k == 2 ? ",1|-5" : k == 3 ? ",1|Z" : ",0|0";
    recvRS(0, rs("-2|1|A,0|0|b,7|0|1,-1|0|0", names, skills).c_str());

    EXPECT_EQ(pendingResultKind, RESULT_EXPERIENCE);
    const auto& m = battleResult.members;
    EXPECT_EQ(m[0].who, MEMBER_PLAYER);
    EXPECT_EQ(m[0].levelUp, 1);
    EXPECT_EQ(m[0].gain, 36);
    EXPECT_EQ(m[1].who, 0);
    EXPECT_EQ(m[1].gain, 11);
    EXPECT_EQ(m[2].who, MEMBER_NONE);   // no pet row 7
    EXPECT_EQ(m[3].who, MEMBER_NONE);
    EXPECT_STREQ(battleResult.items[0].data(), "Potion");
    EXPECT_EQ(battleResult.itemGraphics[0], 1);
    EXPECT_STREQ(battleResult.items[1].data(), "");   // longer than 28 bytes
    EXPECT_EQ(battleResult.itemGraphics[1], 27401);
    EXPECT_EQ(battleResult.itemGraphics[2], -1);
    EXPECT_EQ(battleResult.skills[0].levelUp, 0);   // 0x8001 is stored as 0
    EXPECT_EQ(battleResult.skills[0].gain, 10);
    EXPECT_EQ(battleResult.skills[2].gain, 0);   // a negative gain is stored as 0
    EXPECT_EQ(battleResult.skills[3].gain, 61);
    EXPECT_EQ(checkResultLevelUp(), 1);
}

// Only the value 1 marks a level-up, for a member or for a skill: the last case sends 2 in both
// places and gets 0.
TEST_F(BattleResults, LevelUpFromMembersOrSkills)
{
    struct Case {
        const char* members;
        const char* firstSkill;
        int levelUp;
    } cases[] = {{"-2|0|1", "0|0", 0}, {"-2|1|1", "0|0", 1}, {"-2|0|1", "1|5", 1}, {"-2|2|1", "2|5", 0}};
    for (const Case& c : cases) {
        recvRS(0, rs(std::string(c.members) + ",-1|0|0,-1|0|0,-1|0|0", "", skillRows(c.firstSkill)).c_str());
        EXPECT_EQ(checkResultLevelUp(), c.levelUp) << c.members << " " << c.firstSkill;
    }
}

TEST_F(BattleResults, DpRecordAndWindow)
{
    // In base 62, 1Z is 62 + 61 = 123.
    recvRD(0, "a|1Z");
    EXPECT_EQ(pendingResultKind, RESULT_DP);
    EXPECT_EQ(battleResult.dpGained, 10);
    EXPECT_EQ(battleResult.dpTotal, 123);
    WINDOW* w = openNow(WINDOW_DP_RESULT);
    EXPECT_STREQ(text(w, DC_GAINED), "DP         +10");
    EXPECT_STREQ(text(w, DC_TOTAL), "Total      123");
    // The limit itself does not close the window: after exactly RESULT_CLOSE_MS it stays open, one
    // millisecond later it closes.
    host->advance(RESULT_CLOSE_MS);
    update(w);
    EXPECT_FALSE(w->flags & WF_CLOSE);
    host->advance(1);
    update(w);
    EXPECT_TRUE(w->flags & WF_CLOSE);
}

// While loggingOut is set, neither message becomes the pending result. The flag is global, so it
// is cleared by hand at the end.
TEST_F(BattleResults, ResultsWaitWhileLeaving)
{
    loggingOut = 1;
    recvRD(0, "a|b");
    recvRS(0, rs("-2|1|1,-1|0|0,-1|0|0,-1|0|0", "", skillRows()).c_str());
    EXPECT_EQ(pendingResultKind, RESULT_NONE);
    loggingOut = 0;
}

TEST_F(BattleResults, ResultWindowRows)
{
    std::strcpy(playerStatus.name, "Hero");
    playerStatus.valueC14 = 500;
    petTable[1].used = 1;
    std::strcpy(petTable[1].name, "Wolf");
    std::strcpy(petTable[1].nickname, "Rex");
    petTable[1].valueK8 = -1;   // no further level
    // Eleven skills with experience; skill 4 is at its maximum level.
    for (int k = 0; k < SKILL_COUNT; k++) {
        // The second field falls as k rises, which puts skill 14 first and skill 0 last.
        skillOrder[k] = ORDER_ENTRY{1, (int16_t)(SKILL_COUNT - 1 - k), k};
        std::snprintf(skillTable[k].name, sizeof skillTable[k].name, "Skill%d", k);
        // The other category keeps skill 14 out of the list. Skill 4 stands at 10 of 10, so dashes
        // take the place of its gain.
        skillTable[k].category = k == 14 ? 1 : 0;
        skillTable[k].valueS4 = k == 4 ? 10 : 1;
        skillTable[k].valueS5 = 10;
    }
    // Skills 3 to 13 gain 5 each. That is eleven for ten rows, so skill 3, the last of them in the
    // order, gets none.
    std::string skills;
    for (int k = 0; k < RESULT_SKILLS; k++)
        skills += std::string(k ? "," : "") + (k >= 3 && k <= 13 ? "0|5" : "0|0");
    recvRS(0, rs("-2|1|A,1|0|b,-1|0|0,-1|0|0", "1\\zHerb||", skills).c_str());

    WINDOW* w = openNow(WINDOW_BATTLE_RESULT);
    EXPECT_STREQ(text(w, RC_MEMBER_NAME), "Hero");
    EXPECT_STREQ(text(w, RC_MEMBER_GAIN), "    +36");
    EXPECT_TRUE(active(w, RC_MEMBER_MARK));   // the player levelled up
    // The nickname is shown in place of the name. This pet gained 11, but with valueK8 at -1 the
    // window shows dashes.
    EXPECT_STREQ(text(w, RC_MEMBER_NAME + 1), "Rex");
    EXPECT_STREQ(text(w, RC_MEMBER_GAIN + 1), "  ---  ");
    EXPECT_FALSE(active(w, RC_MEMBER_MARK + 1));
    // A member that is nobody switches off all four controls of its row.
    for (int r : {2, 3})
        for (int base : {RC_MEMBER_MARK, RC_MEMBER_ICON, RC_MEMBER_NAME, RC_MEMBER_GAIN})
            EXPECT_FALSE(active(w, base + r)) << base + r;
    EXPECT_STREQ(text(w, RC_ITEM), "Herb");
    // In skill order 14, 13, ... 0: skill 14 is a production skill, then
    // ten rows from skill 13 down to skill 4, which shows no gain.
    EXPECT_STREQ(text(w, RC_SKILL_NAME), "Skill13");
    EXPECT_STREQ(text(w, RC_SKILL_GAIN), "   +5");
    EXPECT_STREQ(text(w, RC_SKILL_NAME + 9), "Skill4");
    EXPECT_STREQ(text(w, RC_SKILL_GAIN + 9), " --- ");
    EXPECT_STREQ(text(w, RC_SKILL_NAME + 10), "");   // only ten rows are filled
    host->advance(RESULT_CLOSE_MS + 1);
    update(w);
    EXPECT_TRUE(w->flags & WF_CLOSE);
}

// A member entry that names no pet row leaves its row empty, and the window
// says so once: whether the "RS" handler or another writer put it there.
TEST_F(BattleResults, MemberOutsideThePetRowsShowsAnEmptyRow)
{
    auto count = [](const std::string& log, const std::string& line) {
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            n++;
        return n;
    };
    testing::internal::CaptureStderr();
    // Two rounds with the same bad entries show that a line is written once and not once per
    // message or window.
    for (int twice = 0; twice < 2; twice++) {
        recvRS(0, rs("-2|0|1,7|0|1,-1|0|0,-1|0|0", "", skillRows()).c_str());
        // Written straight into the record, past recvRS, so the window has to check them itself.
        // One number lies above the pet rows, the other below the player's -2.
        battleResult.members[2].who = 5;
        battleResult.members[3].who = -3;
        WINDOW* w = openNow(WINDOW_BATTLE_RESULT);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(active(w, RC_MEMBER_NAME));
        for (int r : {1, 2, 3})
            for (int base : {RC_MEMBER_MARK, RC_MEMBER_ICON, RC_MEMBER_NAME, RC_MEMBER_GAIN})
                EXPECT_FALSE(active(w, base + r)) << base + r;
        closeAllWindows();
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(log, "member 7 is no pet row"), 1u) << log;
    EXPECT_EQ(count(log, "battle result window: member"), 1u) << log;
}

TEST_F(BattleResults, PendingResultOpensItsWindowOnTheField)
{
    recvRD(0, "1|2");
    openPendingResultWindow();
    EXPECT_EQ(pendingResultKind, RESULT_NONE);
    // The pending mark is cleared at once, but the window may need some action frames to open, so
    // up to 20 are run.
    for (int i = 0; i < 20 && !findOpenWindow(WINDOW_DP_RESULT); i++)
        runAction();
    EXPECT_NE(findOpenWindow(WINDOW_DP_RESULT), nullptr);
}

// With both flags set the upper text wins. The box closes when no ambush flag is set or when the
// battle has moved on from the walk-in to the command input; in that last case the upper text is
// still on.
TEST_F(BattleResults, AmbushBox)
{
    struct Case {
        int flags;
        int sub;
        bool upper, lower, closes;
    } cases[] = {
        {TURN_UPPER_AMBUSHED, BATTLE_WALK_IN, true, false, false},
        {TURN_LOWER_AMBUSHED, BATTLE_WALK_IN, false, true, false},
        {TURN_UPPER_AMBUSHED | TURN_LOWER_AMBUSHED, BATTLE_WALK_IN, true, false, false},
        {0, BATTLE_WALK_IN, false, false, true},
        {TURN_UPPER_AMBUSHED, BATTLE_COMMAND_INPUT, true, false, true},
    };
    for (const Case& c : cases) {
        // The box of the case before must be gone, so that openNow builds a fresh one for these
        // flags.
        releaseOpenWindows();
        turnFlags = c.flags;
        procSubNo = c.sub;
        WINDOW* w = openNow(WINDOW_BATTLE_WAITING);
        update(w);
        EXPECT_EQ(active(w, WB_UPPER), c.upper) << c.flags;
        EXPECT_EQ(active(w, WB_LOWER), c.lower) << c.flags;
        EXPECT_EQ((w->flags & WF_CLOSE) != 0, c.closes) << c.flags << " " << c.sub;
    }
}

TEST_F(BattleResults, WaitBoxOpensOnlyAfterAnAmbush)
{
    turnFlags = 0;
    openBattleWaitBox();
    EXPECT_EQ(battleWaitBox.waitBoxOpening, nullptr);
    turnFlags = TURN_LOWER_AMBUSHED;
    procSubNo = BATTLE_WALK_IN;
    // With an ambush flag set the call starts an opening action; a second call while it is pending
    // must keep that action and not start another.
    openBattleWaitBox();
    ACTION* opening = battleWaitBox.waitBoxOpening;
    EXPECT_NE(opening, nullptr);
    openBattleWaitBox();
    EXPECT_EQ(battleWaitBox.waitBoxOpening, opening);   // not twice
}

// The battle's frames as the game's start-up installs them: the notice
// frame on windows 29, 32 and the place-name notice 39, the framed look on
// the DP result 31 and the character selection list 46. The boxes draw
// their texts, the ambush box's in GBK.
TEST_F(BattleResults, TheBattlesFramesOnTheirWindows)
{
    for (int id : {WINDOW_SPECTATE, WINDOW_BATTLE_WAITING, WINDOW_PLACE_NOTICE})
        EXPECT_EQ(windowDescs[id].draw, &drawNoticeFrame) << id;
    for (int id : {WINDOW_DP_RESULT, WINDOW_CHAR_SELECT_LIST})
        EXPECT_EQ(windowDescs[id].draw, &drawFramedWindow) << id;
    std::snprintf(mapName, sizeof mapName, "Harbour");
    turnFlags = TURN_UPPER_AMBUSHED;
    procSubNo = BATTLE_WALK_IN;
    for (int id : {WINDOW_SPECTATE, WINDOW_BATTLE_WAITING, WINDOW_PLACE_NOTICE}) {
        releaseOpenWindows();
        // Emptied for each window, so the count and items[0] belong to the one just drawn.
        clearTextQueue();
        textItemCount = 0;
        ASSERT_NE(openWindow(id), nullptr) << id;
        runWindowSystem();
        ASSERT_GT(textItemCount, 0) << id;
        EXPECT_EQ(textQueue.chain[3], nullptr) << id;
        if (id == WINDOW_BATTLE_WAITING) {
            const TEXT_ITEM& t = textQueue.items[0];
            EXPECT_STREQ(t.text, "     \xCD\xB5\xCF\xAE!     ");   // 偷袭!
            EXPECT_EQ(t.codepage, TextCodepage::GBK);
        }
    }
}

TEST_F(BattleResults, SpectateBoxEndsTheView)
{
    WINDOW* w = openNow(WINDOW_SPECTATE);
    procSubNo = BATTLE_AWAIT_ACTION;
    // The handler is called directly, outside the window system, so the test names the current
    // window itself and clears it afterwards.
    pCurWindow = w;
    onEndSpectate(SC_AREA, MF_OVER);
    EXPECT_TRUE(sentTexts().empty());
    // The pointer over the area sent nothing; with the left button down as well, the handler sends
    // U and moves the battle to its end step.
    onEndSpectate(SC_AREA, MF_OVER | MF_LEFT_DOWN);
    pCurWindow = nullptr;
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"U"}));
    EXPECT_EQ(procSubNo, BATTLE_END);
}

}   // namespace
