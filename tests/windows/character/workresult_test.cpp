/*
 * Feeds result replies to recvTU and checks which of the four records they fill, what stays
 * untouched and whether the level-up tone plays. A record is first marked with an old name and
 * graphic, so a field the reply leaves alone can be told from one set to zero. The last test skips
 * the replies and checks the two text lines built from a record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/handlers_items.h"
#include "windows/character/workresult.h"
#include "work_fixture.h"

namespace {

class WorkResultTest : public WorkTest { };

struct Fields {
    int success, skillExp, levelUp, stmGain, dexGain, intGain, soulLost, itemGraphic, outcome;
    std::string itemName;
    bool operator==(const Fields&) const = default;
};

// Copies the name into a std::string, so == compares its text and not the bytes left behind the
// terminator.
Fields fieldsOf(const WORK_RESULT& r)
{
    return {r.success, r.skillExp, r.levelUp,     r.stmGain, r.dexGain,
            r.intGain, r.soulLost, r.itemGraphic, r.outcome, r.itemName};
}

WORK_RESULT& recordOf(int type)
{
    switch (type) {
    case 1: return craftResult;
    case 2: return itemSkillResult;
    case 3: return targetSkillResult;
    default: return gatherResult;
    }
}

TEST_F(WorkResultTest, EachTypeFillsItsRecordAndALevelUpSounds)
{
    const std::string name28(28, 'n'), name29(29, 'n');
    // Fields 1 and 3 to 6 are experience, level-up, STM, DEX and INT; field 2, 9 in the repair
    // case, reaches no record. Field 7 depends on the type: soul lost for 2, outcome for 3,
    // graphic for 4. A craft has its graphic in field 8. In "3|0" the missing gains become -1 but
    // the missing level-up 0.
    struct Case {
        const char* what;
        int type, success;
        std::string text;
        Fields want;
        bool levelUpSound;
    } cases[] = {
        {"craft made", 1, 1, "12|0|1|0|2|0|0|30001|Ore|", {1, 12, 1, 0, 2, 0, 0, 30001, 0, ""}, true},
        {"craft failed: no item", 1, 0, "12|0|1|0|2|0|0|30001|", {0, 12, 1, 0, 2, 0, 0, 0, 0, ""}, true},
        {"craft text ends at field 6", 1, 1, "3|0|0|1|0|0", {1, 3, 0, 1, 0, 0, 0, -1, 0, ""}, false},
        {"craft failed, short text", 1, 0, "3|0", {0, 3, 0, -1, -1, -1, 0, 0, 0, ""}, false},
        {"repair with the soul lost", 2, 1, "5|9|0|0|0|1|1", {1, 5, 0, 0, 0, 1, 1, 0, 0, ""}, false},
        {"first aid: the LP back", 3, 1, "7|0|0|0|0|3|120", {1, 7, 0, 0, 0, 3, 0, 0, 120, ""}, false},
        {"treatment failed, level up", 3, 0, "7|0|1|0|0|0|2", {0, 7, 1, 0, 0, 0, 0, 0, 2, ""}, true},
        {"found, escaped name", 4, 1, "9|0|0|1|0|2|5555|Pine\\zLog", {1, 9, 0, 1, 0, 2, 0, 5555, 0, "Pine|Log"}, false},
        {"found, 28 bytes", 4, 1, "9|0|1|0|0|0|5555|" + name28, {1, 9, 1, 0, 0, 0, 0, 5555, 0, name28}, true},
        {"found, 29 bytes", 4, 1, "9|0|0|0|0|0|5555|" + name29, {1, 9, 0, 0, 0, 0, 0, 5555, 0, "???"}, false},
        // Nothing found: the text is not read; the last find's name and graphic stay.
        {"nothing found", 4, 0, "9|0|1|4|4|4|6666|Stone", {0, 0, 0, 0, 0, 0, 0, 4444, 0, "Old"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WORK_RESULT& r = recordOf(c.type);
        r = {};
        r.itemGraphic = 4444;
        std::strcpy(r.itemName, "Old");
        Fields want = c.want;
        // Types 1 to 3 leave the name alone, and 2 and 3 the graphic as well, so the marks replace
        // the table's blanks. A failed craft does write its graphic, as 0.
        if (c.type != 4)
            want.itemName = "Old";
        if (c.type == 2 || c.type == 3)
            want.itemGraphic = 4444;
        heardAll();
        recvTU(0, c.success, c.type, c.text.c_str());
        EXPECT_EQ(fieldsOf(r), want);
        std::vector<int> sounds = heardAll();
        // Counts tone 64 alone, so other sounds of a result do not matter.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 64), c.levelUpSound ? 1 : 0);
    }
}

TEST_F(WorkResultTest, OtherTypesChangeNothing)
{
    // The values just outside 1 to 4, and a negative one.
    for (int type : {0, 5, -1}) {
        SCOPED_TRACE(type);
        for (int t = 1; t <= 4; t++)
            recordOf(t) = {};
        recvTU(0, 1, type, "12|0|1|0|2|0|0|30001|");
        for (int t = 1; t <= 4; t++)
            EXPECT_EQ(fieldsOf(recordOf(t)), fieldsOf(WORK_RESULT{}));
        EXPECT_TRUE(heardAll().empty());
        tick(20);
        EXPECT_EQ(findOpenWindow(WINDOW_TARGET_SKILLS), nullptr);
    }
}

TEST_F(WorkResultTest, TheGainLinesShowOnlyWhatWasGained)
{
    // A level-up takes the place of the experience line, even with 12 gained. Zero gains are left
    // out and a loss keeps its minus sign. The last expected text is split before DEX because D
    // and E are hex digits and would be read into the \xa1 escape.
    struct Case {
        WORK_RESULT r;
        const char* exp;
        const char* gains;
    } cases[] = {
        // 스킬 경험치 +12 / 　STM +1　INT +2
        {{.skillExp = 12, .stmGain = 1, .intGain = 2},
         "\xbd\xba\xc5\xb3 \xb0\xe6\xc7\xe8\xc4\xa1 +12",
         "\xa1\xa1STM +1\xa1\xa1INT +2"},
        // 레벨업! / 　DEX -1
        {{.skillExp = 12, .levelUp = 1, .dexGain = -1},
         "\xb7\xb9\xba\xa7\xbe\xf7! ",
         "\xa1\xa1"
         "DEX -1"},
        {{}, "\xbd\xba\xc5\xb3 \xb0\xe6\xc7\xe8\xc4\xa1 +0", ""},
    };
    for (const Case& c : cases) {
        char exp[64], gains[64];
        writeResultExpLine(c.r, exp, sizeof exp);
        writeResultGainLine(c.r, gains, sizeof gains);
        EXPECT_STREQ(exp, c.exp);
        EXPECT_STREQ(gains, c.gains);
    }
    // A short buffer is cut, never overrun.
    char small[8];
    // The first gain alone needs 10 bytes, two for the wide space and eight for "STM +100", so the
    // cut falls inside it.
    writeResultGainLine({.stmGain = 100, .dexGain = 200, .intGain = 300}, small, sizeof small);
    EXPECT_LT(std::strlen(small), sizeof small);
}

}   // namespace
