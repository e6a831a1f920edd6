/*
 * Checks the parsers that turn '|'-separated server messages into the global tables for status,
 * items, pets, skills, titles and addresses, and the helpers that sort, page and wrap that data.
 * Status messages begin with a base 62 mask that says which fields follow, in bit order; a mask of
 * 1 means all of them. The list messages carry groups with a fixed number of fields, so a group
 * with a bad index has to be consumed in full for the next one to line up. The fixture clears the
 * tables and the logging-out flag before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/gamedata.h"
#include "core/records.h"
#include "core/status.h"
#include "test_env.h"

namespace {
class RecordsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Status updates are ignored while this flag is set, so it has to be 0 before a test fills
        // anything.
        loggingOut = 0;
        clearGameData();
    }
};
}   // namespace

TEST_F(RecordsTest, MaskedCPUpdates)
{
    // Mask bits 1 and 27: field 2 LP, field 3 gold.
    std::string mask;
    {
        unsigned m = (1u << 1) | (1u << 27);
        const char* digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Digits are taken from the low end and put in front, so the highest digit ends up first.
        while (m) {
            mask.insert(mask.begin(), digits[m % 62]);
            m /= 62;
        }
    }
    // The level's bit is not in the mask, so 33 must survive the update.
    playerStatus.level = 33;
    fillStatusCP((mask + "|120|5000").c_str());
    EXPECT_EQ(playerStatus.lp, 120);
    EXPECT_EQ(playerStatus.gold, 5000);
    EXPECT_EQ(playerStatus.level, 33);

    // Mask 1: all 30 fields in bit order.
    std::string all = "1";
    // Field k holds k * 10, so an expected value names its bit: level 150 is bit 15, and gold, bit
    // 27, becomes 270.
    for (int k = 1; k <= 28; k++)
        all.append("|").append(std::to_string(k * 10));
    all += "|Hero|Nick";
    fillStatusCP(all.c_str());
    EXPECT_EQ(playerStatus.lp, 10);
    EXPECT_EQ(playerStatus.pointStats[4], 90);
    EXPECT_EQ(playerStatus.level, 150);
    EXPECT_EQ(playerStatus.attributes[3], 260);
    EXPECT_EQ(playerStatus.titleInUse, 280);
    EXPECT_STREQ(playerStatus.name, "Hero");
    EXPECT_STREQ(playerStatus.nickname, "Nick");

    // bit 29 ("u" = 2^29 needs more digits): a 17-byte name leaves the old one.
    unsigned m = 1u << 29;
    std::string mk;
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    while (m) {
        mk.insert(mk.begin(), digits[m % 62]);
        m /= 62;
    }
    fillStatusCP((mk + "|seventeen-bytes-x").c_str());
    EXPECT_STREQ(playerStatus.name, "Hero");

    loggingOut = 1;
    // While logging out the message is dropped, so gold keeps the 270 from the full update.
    fillStatusCP((mask + "|1|1").c_str());
    EXPECT_EQ(playerStatus.gold, 10 * 27);
    loggingOut = 0;
}

TEST_F(RecordsTest, CP2SpeedPercent)
{
    // bit 18 = 262144 = "18Q" in base 62 (1*3844 + 8*62 + 52 = 4392? no) -> compute.
    auto enc = [](unsigned m) {
        const char* d = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::string s;
        while (m) {
            s.insert(s.begin(), d[m % 62]);
            m /= 62;
        }
        return s;
    };
    // A speed of 0 or below is stored as 100 percent, so the value in memory stays positive.
    for (int v : {0, -5}) {
        fillStatusCP2((enc(1u << 18) + "|" + std::to_string(v)).c_str());
        EXPECT_EQ(playerStatus.speedPercent, 100);
    }
    fillStatusCP2((enc(1u << 18) + "|130").c_str());
    EXPECT_EQ(playerStatus.speedPercent, 130);
}

TEST_F(RecordsTest, ItemGroups)
{
    std::string ia = "x";
    // After a leading token, each slot has 13 fields. Slot 1 gets an empty name, which must clear
    // the old item put there below, and slot 2 a count of -1, which must become 0.
    for (int s = 0; s < ITEM_SLOT_COUNT; s++) {
        std::string name = s == 1 ? "" : "Item" + std::to_string(s);
        ia += "|" + name + "|" + (s == 2 ? "-1" : "3") + "|desc|100|1|2|3|9|16|11|12|13|n2";
    }
    itemTable[1].used = 1;
    std::strcpy(itemTable[1].name, "old");
    fillItemsIA(ia.c_str());
    EXPECT_EQ(itemTable[0].used, 1);
    EXPECT_STREQ(itemTable[0].name, "Item0");
    EXPECT_EQ(itemTable[1].used, 0);
    EXPECT_EQ(itemTable[1].name[0], 0);
    EXPECT_EQ(itemTable[2].count, 0);
    EXPECT_EQ(itemTable[27].stackCount, 13);
    EXPECT_STREQ(itemTable[27].name2, "n2");
    EXPECT_EQ(itemTable[27].pageCount, 1);
    // Here each group starts with its slot number. Slot 99 is outside the table and is dropped,
    // but its 13 fields are still skipped, so the group for slot 5 is read from the right place.
    fillItemsI("99|Bad|1|d|1|1|1|1|1|1|1|1|1|n|5|Five|7|d|1|1|1|1|1|1|1|1|1|n");
    EXPECT_STREQ(itemTable[5].name, "Five");
    EXPECT_EQ(itemTable[5].count, 7);
}

TEST_F(RecordsTest, PetsMaskAndFlags)
{
    fillPetKP(2, "1|100|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|Pet|Nick|49|80");
    EXPECT_EQ(petTable[2].used, 1);
    EXPECT_EQ(petTable[2].graphicNo, 100);
    // The flags field is 49, or 0x31. Bit 0x10 is taken out into marked, and 0x21 stays in flags.
    EXPECT_EQ(petTable[2].flags, 0x21);
    EXPECT_EQ(petTable[2].marked, 1);
    EXPECT_EQ(petTable[2].health, 80);
    EXPECT_STREQ(petTable[2].name, "Pet");
    // A "0" through fillPetKP2 empties used and the name but keeps the graphic; through fillPetKP
    // it clears the graphic as well.
    fillPetKP2(2, "0");
    EXPECT_EQ(petTable[2].used, 0);
    EXPECT_EQ(petTable[2].graphicNo, 100);
    EXPECT_EQ(petTable[2].name[0], 0);
    fillPetKP(2, "0");
    EXPECT_EQ(petTable[2].graphicNo, 0);
    fillPetKP(7, "1|1");                  // bad slot dropped
    fillPetTechs(3, "0|1|T|t|1|1|1|1");   // pet not in use
    EXPECT_EQ(petTable[3].techs[0].used, 0);
}

TEST_F(RecordsTest, SkillsTitlesAndOrders)
{
    // Sword ends with the key 5 and Axe with 3, so Axe comes first in the order although its slot
    // is later. Slot 2 has no name and a -1 where slot 4 below has its 3, so it counts as unused;
    // slot 99 is dropped.
    fillSkillsCS("0|1|Sword|3|3|1|1|1|0|1|5|1|1|Axe|3|3|1|1|1|1|1|3|2|1||-1|-1|1|1|1|0|1|0|"
                 "99|1|Bad|1|1|1|1|1|1|1|1");
    EXPECT_EQ(skillOrder[0].index, 1);
    EXPECT_EQ(skillOrder[1].index, 0);
    EXPECT_EQ(skillOrder[2].used, 0);
    // Empty name with S4 = 3 is stored as a nameless skill.
    fillSkillsCS("4|1||3|-1|1|1|1|0|1|0");
    EXPECT_EQ(skillTable[4].valueS4, 3);
    // The technique without a name is skipped and leaves no gap, so "Second" becomes techs[0]. Its
    // 12290 is 3 * 4096 + 2, split into a high part of 3 and a low part of 2.
    fillSkillTechs(0, "|x|1|1|1|1|Second|t|3|4|12290|6");
    EXPECT_STREQ(skillTable[0].techs[0].name, "Second");
    EXPECT_EQ(skillTable[0].techs[0].valueU5Low, 2);
    EXPECT_EQ(skillTable[0].techs[0].valueU5High, 3);

    std::string titles;
    for (int i = 0; i < TITLE_COUNT; i++) {
        // Ids arrive as 30, 20, 10 and then -1 for empty places. Sorting must give 10, 20, 30 with
        // the empty ones last, though -1 is the smallest number; titleTable keeps the order of
        // arrival, so id 20 stays at index 1.
        int id = i < 3 ? 30 - i * 10 : -1;
        titles.append(i ? "|" : "")
            .append(i == 0 ? std::string(40, 't') : "T")
            .append("|")
            .append(std::to_string(id))
            .append("|0");
    }
    fillTitles(titles.c_str());
    EXPECT_EQ(std::strlen(titleTable[0].name), 35u);
    EXPECT_EQ(titleSorted[0].id, 10);
    EXPECT_EQ(titleSorted[2].id, 30);
    EXPECT_EQ(titleSorted[3].id, -1);
    EXPECT_EQ(getTitleIndex(20), 1);
    EXPECT_EQ(getTitleIndex(-1), -1);
    EXPECT_EQ(getTitlePageCount(), 1);
}

TEST_F(RecordsTest, ListHelpers)
{
    // A page shows 8 recipes: 8 fit on one, 9 need two and 56 need seven. An empty list still
    // counts as one page.
    const int counts[] = {0, 1, 8, 9, 56};
    const int pages[] = {1, 1, 1, 2, 7};
    for (int i = 0; i < 5; i++) {
        SKILL_DATA& s = skillTable[0];
        clearRecipes(&s);
        for (int r = 0; r < counts[i]; r++)
            s.recipes[r].valueR1 = r;
        EXPECT_EQ(getRecipePageCount(&s), pages[i]) << counts[i];
    }
    // A grade ends at 25, 50 and 75 inclusive. Grade 0 is for exactly 0; a negative value falls in
    // grade 1.
    const int health[] = {0, -3, 25, 26, 50, 51, 75, 76};
    const int grade[] = {0, 1, 1, 2, 2, 3, 3, 4};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(getHealthGrade(health[i]), grade[i]) << health[i];

    ITEM_DATA it{};
    // A line holds 32 bytes, so 40 bytes wrap into 32 and 8. Text without a single byte gives no
    // page at all.
    setItemText(&it, std::string(40, 'd').c_str());
    EXPECT_EQ(std::strlen(it.lines[0]), 32u);
    EXPECT_EQ(std::strlen(it.lines[1]), 8u);
    EXPECT_EQ(it.pageCount, 1);
    setItemText(&it, "");
    EXPECT_EQ(it.pageCount, 0);
    // A two-byte character at the line's end moves to the next line.
    setItemText(&it, (std::string(31, 'a') + "\xb0\xa1").c_str());
    EXPECT_EQ(std::strlen(it.lines[0]), 31u);
    EXPECT_STREQ(it.lines[1], "\xb0\xa1");

    EXPECT_EQ(isCharGraphicNo(100000), 1);
    EXPECT_EQ(isCharGraphicNo(200000), 0);
    // The item table is empty here and has a slot 27, so the 20 shows that not all of its slots
    // count as free space.
    EXPECT_EQ(countFreeItemSlots(), 20);
}

TEST_F(RecordsTest, EqualSkillKeysKeepIndexOrder)
{
    SKILL_DATA skills[3] = {};
    std::strcpy(skills[0].name, "a");
    std::strcpy(skills[1].name, "b");
    skills[0].displayKey = 5;
    skills[1].displayKey = 5;
    ORDER_ENTRY order[3];
    sortSkillOrder(skills, order, 3);
    EXPECT_EQ(order[0].index, 0);
    EXPECT_EQ(order[1].index, 1);
    // An entry must not sort before itself; std::sort needs such a strict order, and equal keys
    // therefore fall back to the index.
    EXPECT_FALSE(compareSkillOrder(order[0], order[0]));
}

TEST_F(RecordsTest, AddressBook)
{
    // Entries have seven fields, the first being the used flag. The second entry has 0 there and
    // stays unused despite its name, and the third ends after its name but is still accepted.
    fillAddressAB("1|Ann|x|5|0|1|0|0|Gone|y|1|0|0|0|1|Last");
    EXPECT_EQ(addressBook[0].used, 1);
    EXPECT_EQ(addressBook[0].regNo, 5);
    EXPECT_EQ(addressBook[1].used, 0);
    EXPECT_EQ(addressBook[2].used, 1);
    EXPECT_STREQ(addressBook[2].name, "Last");
    EXPECT_EQ(fillAddressABI(3, "1|Bob|s|7|0|1|0|1|st1|st2"), 1);
    EXPECT_STREQ(addressBook[3].status2, "st2");
    // The book has 60 entries, so index 60 is one past the end and is refused with 0.
    EXPECT_EQ(fillAddressABI(60, "1|Bad"), 0);
}
