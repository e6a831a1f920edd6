/*
 * Feeds hand-built storage records to parseStorageData and checks what they leave in the shared
 * storageView. The helpers assemble the text: wholeStorage joins 20 item groups, 5 pet groups and
 * the gold, while partial records put an index in front of a single group. Later tests go past the
 * parser and call the text, bag copy and swap functions directly. Several tests load a full
 * storage first, so that a slot wrongly kept or wrongly emptied shows up as a difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/status.h"
#include "core/storage.h"
#include "test_env.h"

namespace {

class StorageTest : public GameTest { };

// An item group is six fields, each with its separator in front, so groups join without further
// glue. The fixed 3 comes back as the count, and an empty name2 still holds its place between two
// separators.
std::string itemGroup(int graphic, const std::string& name = "Herb", const std::string& name2 = "",
                      const std::string& text = "A small herb")
{
    return "|" + std::to_string(graphic) + "|3|0|" + name + "|" + name2 + "|" + text;
}

// Builds 33 fields with distinct runs of numbers: stats 10 to 15, details 200 to 204, bars 30, 40,
// 50 and 60. A parser that is one field off therefore reads a value that fails its check.
std::string petGroup(int level, const std::string& display = "Pochi", const std::string& name = "Dog")
{
    std::string s = "|" + display + "|" + std::to_string(level) + "|6|120|40";
    for (int k = 0; k < 6; k++)
        s += "|" + std::to_string(10 + k);
    s += "|7|" + name + "|100500";
    for (int k = 0; k < 5; k++)
        s += "|" + std::to_string(200 + k);
    for (int k = 0; k < 4; k++)
        s += "|" + std::to_string(30 + 10 * k);
    // Technique 2 gets an empty field; the names after it land correctly only if the parser still
    // counts that field.
    for (int k = 0; k < 10; k++)
        s += k == 2 ? "|" : "|Tech" + std::to_string(k);
    return s;
}

std::string wholeStorage(int graphic, int level, const std::string& gold = "4321")
{
    std::string s = "A";
    // A nonzero start is numbered per slot, 9000 to 9019 for 9000, so a misplaced item is noticed.
    // Zero must stay zero in every slot, because graphic 0 marks an empty one.
    for (int n = 0; n < STORAGE_ITEM_COUNT; n++)
        s += itemGroup(graphic ? graphic + n : 0);
    for (int k = 0; k < STORAGE_PET_COUNT; k++)
        s += petGroup(level);
    return s + "|" + gold;
}

// Returns a reference into the live view, so the result follows later parses.
const BANK_ITEM& stored(int n) { return storageView.bankItems[STORAGE_SIDE][n]; }

int usedItems()
{
    int n = 0;
    for (const BANK_ITEM& it : storageView.bankItems[STORAGE_SIDE])
        n += it.used ? 1 : 0;
    return n;
}

int usedPets()
{
    int n = 0;
    for (const BANK_PET& p : storageView.bankPets)
        n += p.used ? 1 : 0;
    return n;
}

}   // namespace

TEST_F(StorageTest, StorageWholeRecordFillsAndEmpties)
{
    // Result 1 belongs to a whole record. The item, pet and gold records further down return 0
    // even though they change the view.
    ASSERT_EQ(parseStorageData(wholeStorage(9000, 12).c_str()), 1);
    EXPECT_EQ(usedItems(), 20);
    EXPECT_EQ(usedPets(), 5);
    EXPECT_EQ(storageView.bankGold, 4321);
    EXPECT_EQ(stored(19).graphicNo, 9019);
    EXPECT_EQ(stored(19).count, 3);
    EXPECT_STREQ(stored(19).name, "Herb");
    EXPECT_STREQ(stored(19).lines[0], "A small herb");
    EXPECT_EQ(stored(19).pageCount, 1);
    const BANK_PET& p = storageView.bankPets[4];
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.family, 6);
    EXPECT_EQ(p.maxLp, 120);
    EXPECT_EQ(p.maxFp, 40);
    EXPECT_EQ(p.stats[0], 10);
    EXPECT_EQ(p.stats[5], 15);
    EXPECT_EQ(p.extra, 7);
    EXPECT_STREQ(p.name, "Dog");
    EXPECT_STREQ(p.displayName, "Pochi");
    EXPECT_EQ(p.graphicNo, 100500);
    EXPECT_EQ(p.details[4], 204);
    EXPECT_EQ(p.bars[3], 60);
    EXPECT_STREQ(p.techs[0].name, "Tech0");
    EXPECT_STREQ(p.techs[2].name, "???");   // an empty technique name
    EXPECT_STREQ(p.techs[9].name, "Tech9");

    // All graphics and levels 0: an empty storage that still opens.
    ASSERT_EQ(parseStorageData(wholeStorage(0, -1, "0").c_str()), 1);
    EXPECT_EQ(usedItems(), 0);
    // Level -1 leaves a pet unused, as graphic 0 does for an item.
    EXPECT_EQ(usedPets(), 0);
    EXPECT_EQ(storageView.bankGold, 0);
}

TEST_F(StorageTest, StorageTruncatedWholeRecord)
{
    // Loaded first so that the short record has old items, pets and gold to wipe.
    parseStorageData(wholeStorage(9000, 12).c_str());
    std::string s = "A";
    for (int n = 0; n < 5; n++)
        s += itemGroup(500 + n);
    ASSERT_EQ(parseStorageData(s.c_str()), 1);
    EXPECT_EQ(usedItems(), 5);
    EXPECT_TRUE(stored(4).used);
    EXPECT_STREQ(stored(4).lines[0], "A small herb");   // the last field of the text
    EXPECT_FALSE(stored(5).used);
    EXPECT_EQ(usedPets(), 0);
    // The missing gold field reads as -1, not as 0 and not as the 4321 loaded before.
    EXPECT_EQ(storageView.bankGold, -1);
}

TEST_F(StorageTest, StorageRecordsThatChangeNothing)
{
    parseStorageData(wholeStorage(9000, 12).c_str());
    // Comparing the whole structure also catches a change in a field that no single check names.
    const STORAGE_VIEW before = storageView;
    const char* cases[] = {
        "AB|1|2|3",            // two letters
        "A",                   // a single field
        "X|1",                 // no such record
        "I|-1|500|1|0|N||T",   // the list ends at once
        "I|20|500|1|0|N||T",   // past the table
        "P|5|Rex|3|1|1|1",     // past the table
        "",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(parseStorageData(c), 0);
        EXPECT_EQ(std::memcmp(&before, &storageView, sizeof before), 0);
    }
    EXPECT_EQ(parseStorageData(nullptr), 0);
}

TEST_F(StorageTest, StoragePartialRecords)
{
    parseStorageData(wholeStorage(9000, 12).c_str());
    // Slot 3 emptied by graphic 0; slot 25 skipped; slot 7 still read after it.
    EXPECT_EQ(parseStorageData(("I|3" + itemGroup(0) + "|25" + itemGroup(1) + "|7" + itemGroup(777)).c_str()), 0);
    EXPECT_FALSE(stored(3).used);
    EXPECT_STREQ(stored(3).name, "");
    EXPECT_EQ(stored(7).graphicNo, 777);
    EXPECT_EQ(stored(2).graphicNo, 9002);
    // Slot 3 is lost from the 20 loaded, and slot 7 was in use already, so 19 remain.
    EXPECT_EQ(usedItems(), 19);

    // Pet 9 is past the table, yet its 33 fields must be consumed for pet 1 to be found behind
    // them.
    EXPECT_EQ(parseStorageData(("P|9" + petGroup(3) + "|1" + petGroup(-1, "Gone")).c_str()), 0);
    EXPECT_FALSE(storageView.bankPets[1].used);
    EXPECT_STREQ(storageView.bankPets[1].displayName, "Gone");   // stored, unseen
    EXPECT_EQ(usedPets(), 4);

    EXPECT_EQ(parseStorageData("G|999"), 0);
    EXPECT_EQ(storageView.bankGold, 999);
    EXPECT_EQ(parseStorageData("G"), 0);
    EXPECT_EQ(storageView.bankGold, 999);   // a single field changes nothing
    EXPECT_EQ(parseStorageData("G|"), 0);
    // Here the field exists but is empty, which reads as -1; the bare "G" has no second field and
    // is ignored.
    EXPECT_EQ(storageView.bankGold, -1);
}

TEST_F(StorageTest, StorageNamesByLength)
{
    const std::string n28(28, 'a'), n29(29, 'a');
    // Two-byte characters: 8 of them and one more make 18 bytes.
    std::string kor;
    for (int k = 0; k < 9; k++)
        kor += "\xB0\xA1";
    struct Case {
        std::string name, name2;
        const char* wantName;
        std::string wantName2;
    } cases[] = {
        {n28, "", n28.c_str(), ""},
        {n29, "", "???", ""},
        {"", "x", "???", "x"},
        {"Sword", std::string(20, 'b'), "Sword", std::string(16, 'b')},
        {"Sword", "c" + kor, "Sword", "c" + kor.substr(0, 14)},   // cut before a split character
    };
    // In the last case "c" and nine pairs make 19 bytes. A cut at 16 would split the eighth pair,
    // so 15 bytes remain: "c" and seven pairs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.name2);
        parseStorageData(("I|0" + itemGroup(5, c.name, c.name2)).c_str());
        EXPECT_STREQ(stored(0).name, c.wantName);
        EXPECT_EQ(std::string(stored(0).name2), c.wantName2);
    }

    struct PetCase {
        std::string display, name;
        std::string wantDisplay, wantName;
    } pets[] = {
        {std::string(16, 'd'), "Rex", std::string(16, 'd'), "Rex"},
        {std::string(17, 'd'), "Rex", "???", "Rex"},
        {"Rex", kor, "Rex", kor.substr(0, 16)},
        {"Rex", "r" + kor, "Rex", "r" + kor.substr(0, 14)},
    };
    for (const PetCase& c : pets) {
        SCOPED_TRACE(c.display + "/" + c.name);
        parseStorageData(("P|0" + petGroup(1, c.display, c.name)).c_str());
        EXPECT_EQ(std::string(storageView.bankPets[0].displayName), c.wantDisplay);
        EXPECT_EQ(std::string(storageView.bankPets[0].name), c.wantName);
    }
}

TEST_F(StorageTest, StorageDescriptionPages)
{
    // A page holds eight lines and there are at most two pages: 9 lines open the second, and 20
    // lines still give 2.
    struct Case {
        int lines;
        int pages;
    } cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {16, 2}, {20, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string text;
        for (int i = 0; i < c.lines; i++)
            text += std::string(i ? "\n" : "") + "line" + std::to_string(i);
        setBankItemText(2, STORAGE_SIDE, text.c_str());
        EXPECT_EQ(stored(2).pageCount, c.pages);
        // Index 15 is the last line of the second page, so it is filled from 16 lines on and the
        // surplus of 20 is dropped.
        EXPECT_STREQ(stored(2).lines[15], c.lines >= 16 ? "line15" : "");
    }
    // Wrapped at 32 columns: 40 letters make two lines.
    setBankItemText(1, STORAGE_SIDE, std::string(40, 'w').c_str());
    EXPECT_EQ(std::strlen(stored(1).lines[0]), 32u);
    EXPECT_EQ(std::strlen(stored(1).lines[1]), 8u);
    setBankItemText(20, STORAGE_SIDE, "x");   // out of range: nothing
    setBankItemText(0, 2, "x");
}

TEST_F(StorageTest, StorageBagMirror)
{
    // Bag slots start at 8 in itemTable, so entry 4 of the mirror is slot 12.
    ITEM_DATA& bag = itemTable[8 + 4];
    bag = {};
    bag.used = 1;
    bag.graphicNo = 321;
    bag.count = 9;
    std::strcpy(bag.name, "Stone");
    std::strcpy(bag.name2, "Grey");
    std::strcpy(bag.lines[0], "heavy");
    bag.pageCount = 1;
    struct Case {
        int16_t flags;
        int noDeposit;
    } cases[] = {{0, 0}, {0x20, -1}, {0x40, -1}, {0x100, 0}, {static_cast<int16_t>(0x8060), -1}};
    // Bit 0x20 or 0x40 sets noDeposit to -1. 0x8060 has both plus the top bit: as int16_t it is
    // -32672, and the mirrored flags must hold that same negative number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        bag.flags = c.flags;
        copyItemToBankView(BAG_MIRROR_SIDE, 4);
        const BANK_ITEM& m = storageView.bankItems[BAG_MIRROR_SIDE][4];
        EXPECT_EQ(m.used, 1);
        EXPECT_EQ(m.noDeposit, c.noDeposit);
        EXPECT_EQ(m.flags, c.flags);   // sign-extended
        EXPECT_EQ(m.graphicNo, 321);
        EXPECT_EQ(m.count, 9);
        EXPECT_STREQ(m.name, "Stone");
        EXPECT_STREQ(m.name2, "Grey");
        EXPECT_STREQ(m.lines[0], "heavy");
    }
    // Copying an emptied slot has to clear the old name as well as the used mark.
    bag.used = 0;
    copyItemToBankView(BAG_MIRROR_SIDE, 4);
    EXPECT_EQ(storageView.bankItems[BAG_MIRROR_SIDE][4].used, 0);
    EXPECT_STREQ(storageView.bankItems[BAG_MIRROR_SIDE][4].name, "");
    copyItemToBankView(BAG_MIRROR_SIDE, 20);   // nothing, no write past the table
    copyItemToBankView(BAG_MIRROR_SIDE, -1);
}

TEST_F(StorageTest, StorageSwaps)
{
    // The graphic number serves as a tag that shows where an entry came from.
    for (int n = 0; n < STORAGE_ITEM_COUNT; n++)
        storageView.bankItems[BAG_MIRROR_SIDE][n].graphicNo = n;
    // Arguments are item slots, 8 to 27, and map to entries 0 to 19 by subtracting 8. The cases
    // share one table: the second swap undoes the first, and the remaining three must leave that
    // order alone, since 7 and 28 lie outside the bag.
    struct Case {
        int a, b;
        int at0, at19;
    } cases[] = {{8, 27, 19, 0}, {27, 8, 0, 19}, {7, 9, 0, 19}, {8, 28, 0, 19}, {8, 8, 0, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        swapBankViewSlots(BAG_MIRROR_SIDE, c.a, c.b);
        EXPECT_EQ(storageView.bankItems[BAG_MIRROR_SIDE][0].graphicNo, c.at0);
        EXPECT_EQ(storageView.bankItems[BAG_MIRROR_SIDE][19].graphicNo, c.at19);
        EXPECT_EQ(storageView.bankItems[BAG_MIRROR_SIDE][1].graphicNo, 1);
    }
}
