/*
 * Covers the data behind a trade: the partner's side parsed from text, and the own side copied
 * from itemTable and petTable. The own offer links a position to an item slot or a pet, and an
 * offered item slot is also locked in itemSlotLock. The tests therefore look at the offer, the
 * offered marks and the locks together after adding, removing, swapping and emptying. These tables
 * are global, so the fixture clears them before a test starts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/chardata.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tradedata.h"

namespace {

class TradeData : public ::testing::Test {
protected:
    // Also called by hand inside a test, to give its cases a fresh start.
    void SetUp() override
    {
        tradeData = {};
        std::memset(itemTable, 0, sizeof itemTable);
        std::memset(itemSlotLock, 0, sizeof itemSlotLock);
        std::memset(petTable, 0, sizeof petTable);
    }
    // Graphic and count are derived from the slot, so a copied record tells where it came from:
    // slot 9 has graphic 1009.
    static void putItem(int slot, const char* name, int flags = 1)
    {
        ITEM_DATA& it = itemTable[slot];
        it.used = 1;
        std::snprintf(it.name, sizeof it.name, "%s", name);
        it.flags = (int16_t)flags;
        it.graphicNo = 1000 + slot;
        it.count = slot;
    }
    // Adds the values up instead of counting nonzero ones, so a slot locked twice gives 2 and is
    // noticed.
    static int locks()
    {
        int n = 0;
        for (int8_t l : itemSlotLock)
            n += l;
        return n;
    }
    // Items are listed as slot and position pairs in order of position, then the pets after the
    // slash. "12|0|9|3/" is slot 12 at position 0, slot 9 at position 3 and no pet; an empty offer
    // is "/".
    static std::string offer()
    {
        char items[1024], pets[1024];
        buildTradeOfferLists(items, sizeof items, pets, sizeof pets);
        return std::string(items) + "/" + pets;
    }
};

// A "TRLI" group: position, name, -, text, graphic, 4 x -, flags, value, -, count, second name.
std::string group(int position, const std::string& name, const std::string& name2 = "n2")
{
    // Ends without a separator, so callers can join groups and try both kinds of ending.
    return std::to_string(position) + "|" + name + "|7|a text|555|1|2|3|4|257|66|5|9|" + name2;
}

TEST_F(TradeData, PartnerItemGroups)
{
    struct Case {
        const char* what;
        std::string text;
        int position;   // the entry looked at
        int used;
        const char* name;
        const char* name2;
    };
    // These lengths sit at the limits. A name of 28 bytes is kept and one of 29 comes out empty,
    // though the entry stays in use. A second name of 17 bytes also comes out empty; it is not cut
    // to 16 as in the storage.
    const std::string name29(29, 'x'), name28(28, 'y'), second17(17, 'z');
    const Case cases[] = {
        {"with trailing separator", group(3, "Axe") + "|", 3, 1, "Axe", "n2"},
        {"without trailing separator", group(3, "Axe"), 3, 1, "Axe", "n2"},
        {"second group", group(1, "A") + "|" + group(4, "B") + "|", 4, 1, "B", "n2"},
        {"name is the last field", "3|Axe", 3, 0, "", ""},
        {"name missing", "3", 3, 0, "", ""},
        {"28-byte name kept", group(2, name28), 2, 1, name28.c_str(), "n2"},
        {"29-byte name empty, rest kept", group(2, name29), 2, 1, "", "n2"},
        {"17-byte second name empty", group(2, "C", second17), 2, 1, "C", ""},
        {"escaped name", group(0, "a\\zb"), 0, 1, "a|b", "n2"},
    };
    for (const Case& c : cases) {
        // Position 3 is filled by the first two cases and must be unused in the fourth and fifth,
        // so the cases cannot share data.
        tradeData = {};
        parseTradeItems(c.text.c_str());
        const TRADE_ITEM& t = tradeData.tradeItems[PARTNER_SIDE][c.position];
        EXPECT_EQ(t.used, c.used) << c.what;
        EXPECT_STREQ(t.name, c.name) << c.what;
        EXPECT_STREQ(t.name2, c.name2) << c.what;
        if (c.used) {
            EXPECT_EQ(t.graphicNo, 555) << c.what;
            EXPECT_EQ(t.flags, 257) << c.what;
            EXPECT_EQ(t.value, 66) << c.what;
            EXPECT_EQ(t.count, 9) << c.what;
            EXPECT_STREQ(t.lines[0], "a text") << c.what;
            EXPECT_EQ(t.pageCount, 1) << c.what;
        }
    }
}

TEST_F(TradeData, PartnerItemPositionsOutOfRangeAreDropped)
{
    // The groups around a bad position are read in step; nothing outside the side changes.
    TRADE_DATA before = tradeData;
    // The groups for 20 and -1 must still be consumed field by field; otherwise the group for 19,
    // the last valid position, would be read from the wrong place.
    parseTradeItems((group(20, "Far") + "|" + group(-1, "Neg") + "|" + group(19, "Last") + "|").c_str());
    EXPECT_EQ(std::memcmp(&tradeData.tradeItems[OWN_TRADE_SIDE], &before.tradeItems[OWN_TRADE_SIDE],
                          sizeof before.tradeItems[OWN_TRADE_SIDE]),
              0);
    EXPECT_STREQ(tradeData.tradeItems[PARTNER_SIDE][19].name, "Last");
    for (int i = 0; i < 19; i++)
        EXPECT_EQ(tradeData.tradeItems[PARTNER_SIDE][i].used, 0) << i;
}

TEST_F(TradeData, ItemTextPages)
{
    struct Case {
        std::string text;
        int pages;
        const char* line8;
    };
    // Nine lines with a newline after the last one: the ninth starts page two.
    std::string lines;
    for (int i = 0; i < 9; i++)
        lines += "line" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"", 0, ""},
        {"one", 1, ""},
        {lines, 2, "line8"},
        // 40 bytes wrap at 32.
        {std::string(40, 'w'), 1, ""},
    };
    // The cases write to the same entry, so the 40-byte text must also clear the "line8" left by
    // the case before it.
    for (const Case& c : cases) {
        setTradeItemText(5, PARTNER_SIDE, c.text.c_str());
        const TRADE_ITEM& t = tradeData.tradeItems[PARTNER_SIDE][5];
        EXPECT_EQ(t.pageCount, c.pages) << c.text;
        EXPECT_STREQ(t.lines[8], c.line8) << c.text;
    }
    // Relies on the 40-byte case being the last one run: 40 = 32 + 8.
    EXPECT_EQ(std::strlen(tradeData.tradeItems[PARTNER_SIDE][5].lines[0]), 32u);
    EXPECT_STREQ(tradeData.tradeItems[PARTNER_SIDE][5].lines[1], "wwwwwwww");
}

TEST_F(TradeData, PartnerPets)
{
    // The 23 fields run from the display name to the four bars. Techniques are not part of them;
    // they come through parseTradePetSkills.
    const std::string full = "Nick|12|3|100|50|1|2|3|4|5|6|7|Name|9000|11|12|13|14|15|20|30|40|50";
    struct Case {
        const char* what;
        int n;
        std::string text;
        int used;
        const char* displayName;
    };
    const Case cases[] = {
        {"full record", 2, full, 1, "Nick"},
        {"negative level", 2, "Nick|-1|3", 0, "Nick"},
        {"level missing", 2, "Nick|", 0, "Nick"},
        {"first field is the last", 2, "Nick", 0, ""},
        {"long display name", 2, std::string(17, 'q') + "|5|1", 1, "???"},
    };
    for (const Case& c : cases) {
        // Old content is planted so that a case expecting an unused pet or an empty name proves
        // that the entry was cleared.
        tradeData.tradePets[PARTNER_SIDE][2].used = 1;
        std::strcpy(tradeData.tradePets[PARTNER_SIDE][2].displayName, "old");
        parseTradePet(c.n, c.text.c_str());
        const TRADE_PET& p = tradeData.tradePets[PARTNER_SIDE][2];
        // A pet counts as present only with a level that is not negative, and a missing level
        // leaves it absent. The display name is stored before that, so "Nick|" keeps it, but
        // "Nick" with no separator behind it is not taken.
        EXPECT_EQ(p.used, c.used) << c.what;
        EXPECT_STREQ(p.displayName, c.displayName) << c.what;
    }
    parseTradePet(2, full.c_str());
    const TRADE_PET& p = tradeData.tradePets[PARTNER_SIDE][2];
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.family, 3);
    EXPECT_EQ(p.maxLp, 100);
    EXPECT_EQ(p.maxFp, 50);
    EXPECT_EQ(p.stats[0], 1);
    EXPECT_EQ(p.stats[5], 6);
    EXPECT_EQ(p.extra, 7);
    EXPECT_STREQ(p.name, "Name");
    EXPECT_EQ(p.graphicNo, 9000);
    EXPECT_EQ(p.details[0], 11);
    EXPECT_EQ(p.details[4], 15);
    EXPECT_EQ(p.bars[0], 20);
    EXPECT_EQ(p.bars[3], 50);

    // Out of range: nothing is cleared, nothing written.
    TRADE_DATA before = tradeData;
    // Pets are numbered 0 to 4, so 5 is the first index past the table.
    for (int n : {-1, 5, 1000})
        parseTradePet(n, full.c_str());
    EXPECT_EQ(std::memcmp(&before, &tradeData, sizeof before), 0);
}

TEST_F(TradeData, PartnerPetTechniques)
{
    parseTradePet(1, "P|5|1");
    struct Case {
        const char* what;
        int n;
        std::string text;
        int usedCount;   // techniques 0-9 in use afterwards
        const char* first;
    };
    const std::string long25(25, 'L');
    const Case cases[] = {
        {"two names", 1, "Bite|Claw|", 2, "Bite"},
        {"last name without separator is not read", 1, "Bite|Claw", 1, "Bite"},
        {"long name: in use, empty", 1, long25 + "|", 1, ""},
        {"absent pet", 0, "Bite|", 0, ""},
        {"out of range", 7, "Bite|", 0, ""},
    };
    for (const Case& c : cases) {
        // Starts over with pet 1 present and without techniques, and pet 0 absent. Parsing a pet
        // must drop its old techniques, or the cases that expect 0 would still count those of the
        // case before.
        parseTradePet(1, "P|5|1");
        parseTradePet(0, "");
        parseTradePetSkills(c.n, c.text.c_str());
        // Counts over the partner's pets together, so a technique stored with the wrong pet is
        // seen too.
        int used = 0;
        for (const TRADE_PET& p : tradeData.tradePets[PARTNER_SIDE])
            for (const PET_TECH& t : p.techs)
                used += t.used;
        EXPECT_EQ(used, c.usedCount) << c.what;
        EXPECT_STREQ(tradeData.tradePets[PARTNER_SIDE][1].techs[0].name, c.first) << c.what;
    }
}

TEST_F(TradeData, OfferTablesKeepLocksBalanced)
{
    for (int s : {8, 9, 12, 27})
        putItem(s, "it");
    // The arguments are the position in the offer and then the item slot.
    EXPECT_EQ(addTradeOfferItem(0, 12), 1);
    EXPECT_EQ(addTradeOfferItem(3, 9), 1);
    EXPECT_EQ(offer(), "12|0|9|3/");
    EXPECT_EQ(addTradeOfferItem(0, 8), 0);    // position taken
    EXPECT_EQ(addTradeOfferItem(1, 12), 0);   // slot already offered
    // The first two pairs have a position outside 0 to 19, the other two a slot just outside 8 to
    // 27.
    for (auto [p, s] : {std::pair{20, 8}, {-1, 8}, {1, 7}, {1, 28}})
        EXPECT_EQ(addTradeOfferItem(p, s), 0) << p << " " << s;
    // Still 2: the refused calls above must not leave a lock behind.
    EXPECT_EQ(locks(), 2);
    EXPECT_EQ(itemSlotLock[12], 1);
    // Positions trade places but the same slots stay offered, so the locks need no change.
    swapTradeOfferItems(0, 3);
    EXPECT_EQ(offer(), "9|0|12|3/");
    EXPECT_EQ(removeTradeOfferItem(3), 12);
    // The position is empty now, which gives -1 and must not release a second lock.
    EXPECT_EQ(removeTradeOfferItem(3), -1);
    EXPECT_EQ(removeTradeOfferItem(25), -1);
    EXPECT_EQ(tradeData.tradeItemOffered[12], 0);
    EXPECT_EQ(locks(), 1);

    EXPECT_EQ(addTradeOfferPet(4, 2), 1);
    // Pet 2 is already offered at position 4, so a free position does not help.
    EXPECT_EQ(addTradeOfferPet(0, 2), 0);
    EXPECT_EQ(addTradeOfferPet(0, 5), 0);
    EXPECT_EQ(offer(), "9|0/2|4");
    // Position 1 is empty, so the swap amounts to a move.
    swapTradeOfferPets(4, 1);
    EXPECT_EQ(getTradeOfferPet(1), 2);
    EXPECT_EQ(removeTradeOfferPet(1), 2);
    EXPECT_EQ(tradeData.tradePetOffered[2], 0);
    EXPECT_EQ(removeTradeOfferItem(0), 9);
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(offer(), "/");
}

TEST_F(TradeData, SwapsMoveTheOfferAndEmptiedSlotsLeaveIt)
{
    struct Case {
        const char* what;
        int a, b;
        const char* offer;
        int locks;
    };
    // Slot 12 offered at position 0 and 9 at position 1; slot 20 holds an item, 21 is empty.
    const Case cases[] = {
        {"offered with an item", 12, 20, "20|0|9|1/", 2},
        {"offered with an empty slot", 12, 21, "21|0|9|1/", 2},
        {"two offered", 12, 9, "9|0|12|1/", 2},
        {"onto the body", 12, 3, "9|1/", 1},
    };
    for (const Case& c : cases) {
        // Needed because a case leaves moved records, locks and offers behind.
        SetUp();
        for (int s : {9, 12, 20})
            putItem(s, "it");
        addTradeOfferItem(0, 12);
        addTradeOfferItem(1, 9);
        // As the server's swap does it: the records, the locks, then the offer.
        std::swap(itemTable[c.a], itemTable[c.b]);
        // The lock has to travel with its record before swapTradeItemSlots runs. When 12 goes to
        // body slot 3, the lock arrives there too; since nothing is offered from the body, the
        // offer is dropped and that lock released, which leaves slot 9's.
        std::swap(itemSlotLock[c.a], itemSlotLock[c.b]);
        swapTradeItemSlots(c.a, c.b);
        EXPECT_EQ(offer(), c.offer) << c.what;
        EXPECT_EQ(locks(), c.locks) << c.what;
        // The rule to keep: a bag slot is locked exactly when it is marked as offered.
        for (int s = 8; s < ITEM_SLOT_COUNT; s++)
            EXPECT_EQ(itemSlotLock[s], tradeData.tradeItemOffered[(size_t)s]) << c.what << " slot " << s;
    }
}

TEST_F(TradeData, BagMirror)
{
    // Flags 1 come out as noTrade 0 and flags 0 as -1. Slots 8 and 9 become entries 0 and 1 of the
    // view.
    putItem(8, "Free", 1);
    putItem(9, "Bound", 0);
    std::strcpy(itemTable[9].name2, "second");
    addTradeOfferItem(0, 9);
    copyItemsToTradeView(OWN_TRADE_SIDE);
    EXPECT_EQ(tradeData.tradeItems[1][0].used, 1);
    EXPECT_EQ(tradeData.tradeItems[1][0].noTrade, 0);
    EXPECT_EQ(tradeData.tradeItems[1][1].noTrade, -1);
    EXPECT_STREQ(tradeData.tradeItems[1][1].name2, "second");
    EXPECT_EQ(tradeData.tradeItems[1][1].graphicNo, 1009);
    // An update that empties the offered slot takes it out of the offer.
    itemTable[9].used = 0;
    copyItemToTradeView(OWN_TRADE_SIDE, 1);
    EXPECT_EQ(tradeData.tradeItems[1][1].used, 0);
    EXPECT_EQ(offer(), "/");
    EXPECT_EQ(locks(), 0);
    // Takes item slots, so 8 and 27 are entries 0 and 19. Entry 19 was empty before, and its used
    // mark shows that the item moved.
    swapTradeViewSlots(OWN_TRADE_SIDE, 8, 27);
    EXPECT_EQ(tradeData.tradeItems[1][19].used, 1);
    swapTradeViewSlots(OWN_TRADE_SIDE, 7, 27);   // not a bag slot
    EXPECT_EQ(tradeData.tradeItems[1][19].used, 1);
    copyItemToTradeView(OWN_TRADE_SIDE, 20);   // out of range
    copyItemToTradeView(2, 0);

    petTable[3].used = 1;
    std::strcpy(petTable[3].name, "Wolf");
    petTable[3].level = 9;
    petTable[3].techs[4].used = 1;
    std::strcpy(petTable[3].techs[4].name, "Howl");
    // The view lists techniques in techOrder: its first place points at technique 4, so "Howl"
    // becomes techs[0]. Index 99 must leave its place unused, not be followed.
    petTable[3].techOrder[0].index = 4;
    petTable[3].techOrder[1].index = 99;   // a bad order entry
    copyPetsToTradeView(OWN_TRADE_SIDE);
    const TRADE_PET& p = tradeData.tradePets[1][3];
    EXPECT_STREQ(p.displayName, "Wolf");
    EXPECT_EQ(p.level, 9);
    EXPECT_STREQ(p.techs[0].name, "Howl");
    EXPECT_EQ(p.techs[1].used, 0);

    // Clearing a side has to reset its gold along with its pets and items.
    tradeData.tradeOwnGold = 5;
    clearTradeSide(OWN_TRADE_SIDE);
    EXPECT_EQ(tradeData.tradeOwnGold, 0);
    EXPECT_EQ(tradeData.tradePets[1][3].used, 0);
    EXPECT_EQ(tradeData.tradeItems[1][19].used, 0);
}

}   // namespace
