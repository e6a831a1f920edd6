/*
 * Drives the production window through crafting, item skills and gem insertion, from the choice of
 * materials over the timed work to the result. The fixture fills the skills and one recipe, put()
 * fills the bag, and the open helpers start a session and discard its first packets and sounds.
 * skillUse.produceMode holds the current stage, while produceWindow holds the materials, the
 * target and the deadline. Bag items in use are locked in itemSlotLock and must be free again when
 * the window goes. The server's answer is imitated by filling craftResult or itemSkillResult and
 * then calling the matching refresh function.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/proc.h"
#include "core/records.h"
#include "field/map.h"
#include "field/player.h"
#include "item_fixture.h"
#include "net/hooks.h"
#include "platform/random.h"
#include "ui/edit.h"
#include "windows/character/craftcheck.h"
#include "windows/character/produce.h"
#include "windows/character/skilluse.h"
#include "windows/character/workresult.h"

namespace {

// The skills of the tests: crafting, an item skill, the gem insertion.
constexpr int CRAFT = 0, ITEM_SKILL = 1, DECORATE = 2;
// No row equals its skill's number, so a packet with the two mixed up fails its check.
constexpr int CRAFT_ROW = 2, ITEM_ROW = 4, DECORATE_ROW = 1;
constexpr int RECIPE_ID = 1001, RECIPE_KEY = 7001;
constexpr int IRON = 501, WOOD = 502, GEM_KEY = 900;
// The item type decides whether something counts as a gem. The cases below also use 25 and 39 as
// gem types.
constexpr int GEM = 38, PLAIN = 3;

const char kNoFp[] = "FP\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xD5\xB4\xCF\xB4\xD9. ";   // FP가 부족합니다.

class ProduceTest : public ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // The failure sound besides the window sounds.
        releaseDSound();
        writeEffects({56, 58, 77});
        ASSERT_EQ(t_music_init(), 1);
        // A tile is 64 map units wide. Both positions have to agree, because the window closes
        // when the player walks away.
        playerMapX = (float)(playerGridX * 64);
        playerMapY = (float)(playerGridY * 64);
        // Enough for the cost of each mode here, the highest being 100. Only the test of the FP
        // sets values that run short.
        playerStatus.fp = 500;
        // The field's chat bar, which takes the keyboard back.
        ASSERT_NE(openWindow(WINDOW_CHAT_BAR), nullptr);
        windowSaveTbl[WINDOW_PRODUCTION].x = 37;
        windowSaveTbl[WINDOW_PRODUCTION].y = 102;
        setSkill(CRAFT, 200, 1);
        setSkill(ITEM_SKILL, 217, 2);
        setSkill(DECORATE, 255, 1);
        RECIPE& r = skillTable[CRAFT].recipes[0];
        r.valueR1 = RECIPE_ID;
        r.valueR2 = 1;    // the time value
        r.valueR6 = 20;   // the FP cost
        r.valueR7 = 1;
        r.valueR3 = RECIPE_KEY;
        std::snprintf(r.name, sizeof r.name, "Iron Sword");
        setIngredients({{IRON, 3, "Iron"}, {WOOD, 1, "Wood"}});
        skillTable[CRAFT].recipes[1].valueR1 = -1;
    }

    static void setSkill(int s, int kind, int category)
    {
        SKILL_DATA& d = skillTable[s];
        // Clearing the record also wipes the skill's recipes, which is why SetUp fills the recipe
        // only after this call.
        d = SKILL_DATA{};
        d.valueS2 = kind;
        d.category = category;
        d.valueS4 = 3;      // the level
        d.valueS10 = 100;   // the FP percent
    }

    // The recipe's five rows, the first ones given, the others empty.
    static void setIngredients(std::vector<RECIPE_INGREDIENT> rows)
    {
        RECIPE& r = skillTable[CRAFT].recipes[0];
        for (int i = 0; i < RECIPE_INGREDIENT_COUNT; i++)
            r.ingredients[i] = i < (int)rows.size() ? rows[(size_t)i] : RECIPE_INGREDIENT{-1, 0, {}};
    }

    // A count of 0 stands for a single item that is not stacked, and the window counts it as one.
    // The key is what gets compared with the keys of the recipe's rows.
    struct Item {
        int cell;
        int key;
        int count = 0;
        int type = PLAIN;
        bool identified = true;
        int flags = 0;
        int level = 1;
    };
    static void put(const Item& i)
    {
        // The bag begins at slot 8, after the equipment, so cell 0 is slot 8 and cell 19 is slot
        // 27. Name and picture come from the cell number, which lets the tests expect "Item0" and
        // 30000 for cell 0.
        int slot = 8 + i.cell;
        putItem(slot, ("Item" + std::to_string(i.cell)).c_str(), 30000 + i.cell, i.count, i.flags);
        ITEM_DATA& it = itemTable[slot];
        it.valueI11 = i.key;
        it.valueI12 = i.type;
        it.valueI8 = i.identified ? 1 : 0;
        it.valueI9 = i.level;
        it.hasText = 1;
        it.pageCount = 1;
    }

    static std::vector<int> sounds()
    {
        std::vector<int> out = heard();
        // Tone 58 is read from its guard and added to what heard() returns. The guard is then
        // cleared so that the next call does not report the same sound again. Sorting frees the
        // comparisons from the order of the sounds.
        if (tone_tbl[58].guard > 0)
            out.push_back(58);
        tone_tbl[58].guard = 0;
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool heardSound(int n)
    {
        std::vector<int> s = sounds();
        return std::find(s.begin(), s.end(), n) != s.end();
    }

    // start leaves its request in skillUse.produceOpening, and the window appears in a later
    // frame. The packets and sounds of the opening are dropped, so a test sees only what it causes
    // itself.
    static WINDOW* open(std::function<void()> start)
    {
        start();
        WINDOW* w = waitOpen(WINDOW_PRODUCTION);
        tick();
        sent();
        sounds();
        return w;
    }
    static WINDOW* openCraft()
    {
        return open([] { skillUse.produceOpening = startCraft(CRAFT, 0, CRAFT_ROW); });
    }
    static WINDOW* openItemSkill()
    {
        return open([] { skillUse.produceOpening = startItemSkill(ITEM_SKILL, ITEM_ROW); });
    }
    static WINDOW* openDecorate()
    {
        return open([] { skillUse.produceOpening = startDecorate(DECORATE, DECORATE_ROW); });
    }

    static WINDOW* window() { return findOpenWindow(WINDOW_PRODUCTION); }
    static Point cell(int i)
    {
        WINDOW* w = window();
        // The bag is a grid of five columns with cells 50 pixels apart, and 24 leads to the middle
        // of one. Cell 7 is column 2 of row 1, at 431, 102 from the window's corner.
        return {w->x + 307 + (i % 5) * 50 + 24, w->y + 28 + (i / 5) * 50 + 24};
    }
    static Point control(int index)
    {
        WINDOW* w = window();
        const CONTROL& c = w->controls[index];
        return {w->x + c.x + 5, w->y + c.y + 5};
    }
    static void doubleClick(Point p)
    {
        at(p, MOUSE_LEFT_DOWN);
        // The second press carries both flags, as the first press of the pair has already been
        // handled as a plain one.
        at(p, MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE);
    }
    // A press, a move, a press: the drag becomes a carry let go there.
    static void dragDrop(Point from, Point to)
    {
        at(from, MOUSE_LEFT_DOWN);
        at(to);
        at(to, MOUSE_LEFT_DOWN);
        at(to);
    }
    static void press(int index) { at(control(index), MOUSE_LEFT_DOWN); }

    static void closeProduction()
    {
        // Also works when the window has already gone. The tick carries out the closing and with
        // it the release of the locks, and the records are emptied for the next case.
        if (WINDOW* w = window())
            w->flags |= WF_CLOSE;
        tick();
        sent();
        sounds();
    }

    static const MATERIAL_SLOT& material(int k) { return produceWindow.materialSlots[(size_t)k]; }
    static std::string textOf(int line) { return text(window(), PRW_TEXT + line - 7); }

    // Runs the clock to the end of the work.
    void finishWork()
    {
        uint32_t now = plat::getTickCount();
        // The deadline must still lie ahead. The difference is unsigned, and a deadline already
        // passed would turn into an enormous step of the clock.
        host->advance(produceWindow.produceDeadline - now);
        tick();
    }

    static std::string tu(int skill, int row, int target, const char* text)
    {
        return line("TU", {skill, row, target}, text);
    }

    static bool sentCommand(const std::vector<std::string>& lines, const std::string& command)
    {
        for (const std::string& l : lines)
            if (l.rfind(command + " ", 0) == 0)
                return true;
        return false;
    }

    // A seed whose first draw gives rand() mod 6 == 1.
    static void seedForOne()
    {
        for (uint32_t seed = 1;; seed++) {
            plat::seedRandom(seed);
            if (plat::random() % 6 == 1) {
                // Testing the seed has used up its first draw, so it is set once more to make that
                // draw the next one.
                plat::seedRandom(seed);
                return;
            }
        }
    }
};

TEST_F(ProduceTest, TheIngredientLinesFollowOneAnotherFromTheFifthRowUp)
{
    // The fault: a row with a count of 0 sent the next line to text 8, over it.
    setIngredients({{-1, 0, ""}, {WOOD, 0, "Wood"}, {-1, 0, ""}, {IRON, 3, "Iron"}, {GEM_KEY, 1, "Gem"}});
    ASSERT_NE(openCraft(), nullptr);
    char gem[64], wood[64], iron[64];
    std::snprintf(gem, sizeof gem, "%-24s%3d", "Gem", 1);
    std::snprintf(wood, sizeof wood, "%-24s%3d", "Wood", 0);
    std::snprintf(iron, sizeof iron, "%-24s%3d", "Iron", 3);
    // The rows are read from the last to the first, and those with key -1 take no line: Gem from
    // row 4, Iron from row 3, Wood from row 1. A count of 0 still takes its line, and its row
    // still counts as unfilled.
    EXPECT_EQ(textOf(7), gem);
    EXPECT_EQ(textOf(8), iron);
    EXPECT_EQ(textOf(9), wood);
    EXPECT_EQ(textOf(10), "");
    EXPECT_EQ(textOf(11), "");
    // The rows without an ingredient count as filled.
    EXPECT_EQ(produceWindow.ingredientDone, (std::array<uint8_t, 5>{1, 0, 1, 0, 0}));
}

TEST_F(ProduceTest, TheBagItemsTakenByDoubleClickOrDropFollowTheRulesOfTheMode)
{
    // k is the window's material slot and slot the item's place in itemTable. row is the recipe
    // row it fills, -1 for the additive, or one of the two places of the gem insertion.
    struct Placed {
        int k, slot, row;
    };
    struct Case {
        const char* what;
        int skill, kind;
        std::vector<Item> bag;
        std::vector<int> cells;   // double-clicked in order, or dropped on slot dropOn
        std::vector<Placed> placed;
        bool refused;   // 55 heard
        int dropOn = -1;
    } cases[] = {
        {"a stack of three fills the row needing three", CRAFT, 200, {{0, IRON, 3}}, {0}, {{0, 8, 0}}, false},
        {"a stack of two does not", CRAFT, 200, {{0, IRON, 2}}, {0}, {}, true},
        {"a single item counts as one", CRAFT, 200, {{0, WOOD}}, {0}, {{0, 8, 1}}, false},
        {"an unidentified item is refused", CRAFT, 200, {{0, WOOD, 0, PLAIN, false}}, {0}, {}, true},
        {"an item no row names is refused", CRAFT, 200, {{0, 999, 5}}, {0}, {}, true},
        {"a row is filled once", CRAFT, 200, {{0, WOOD}, {1, WOOD}}, {0, 1}, {{0, 8, 1}}, true},
        {"one gem joins as the additive, a second is refused",
         CRAFT,
         200,
         {{0, GEM_KEY, 0, GEM}, {1, GEM_KEY, 0, 25}},
         {0, 1},
         {{0, 8, -1}},
         true},
        {"kind 215 takes no additive", CRAFT, 215, {{0, GEM_KEY, 0, GEM}}, {0}, {}, true},
        {"kind 216 takes no additive", CRAFT, 216, {{0, GEM_KEY, 0, 39}}, {0}, {}, true},
        {"under kind 215 a gem a row names fills the row", CRAFT, 215, {{0, IRON, 3, 39}}, {0}, {{0, 8, 0}}, false},
        {"the slots fill in order",
         CRAFT,
         200,
         {{0, IRON, 3}, {1, WOOD}, {2, GEM_KEY, 0, GEM}},
         {0, 1, 2},
         {{0, 8, 0}, {1, 9, 1}, {2, 10, -1}},
         false},
        {"dropped on slot 4 the item lands there", CRAFT, 200, {{0, IRON, 5}}, {0}, {{4, 8, 0}}, false, 4},
        {"the equipment and the gem take their two places",
         DECORATE,
         255,
         {{0, RECIPE_KEY, 0, PLAIN, true, ITEM_FLAG_MATERIAL}, {1, GEM_KEY, 0, GEM}},
         {0, 1},
         {{0, 8, PLACE_EQUIPMENT}, {1, 9, PLACE_GEM}},
         false},
        {"a second gem finds its place taken, silently",
         DECORATE,
         255,
         {{0, GEM_KEY, 0, GEM}, {1, GEM_KEY, 0, 25}},
         {0, 1},
         {{0, 8, PLACE_GEM}},
         false},
        {"unmarked equipment is no material, silently", DECORATE, 255, {{0, RECIPE_KEY}}, {0}, {}, false},
        {"marked equipment no recipe names, silently",
         DECORATE,
         255,
         {{0, 7002, 0, PLAIN, true, ITEM_FLAG_MATERIAL}},
         {0},
         {},
         false},
        {"a gem dropped on slot 5 takes the gem place there",
         DECORATE,
         255,
         {{0, GEM_KEY, 0, GEM}},
         {0},
         {{5, 8, PLACE_GEM}},
         false,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 8; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        // The kind is set for each case, since a 215 or 216 left by an earlier one would refuse
        // the additive.
        skillTable[c.skill].valueS2 = c.kind;
        for (const Item& i : c.bag)
            put(i);
        ASSERT_NE(c.skill == CRAFT ? openCraft() : openDecorate(), nullptr);
        for (int i : c.cells) {
            if (c.dropOn >= 0)
                dragDrop(cell(i), control(PRW_SLOT + c.dropOn));
            else
                doubleClick(cell(i));
        }
        // Asked once only, because heardSound empties the record.
        EXPECT_EQ(heardSound(55), c.refused);
        std::array<int, 28> locks{};
        for (const Placed& p : c.placed) {
            EXPECT_EQ(material(p.k).slot, p.slot) << p.k;
            EXPECT_EQ(material(p.k).row, p.row) << p.k;
            locks[(size_t)p.slot] = 1;
        }
        // Counts the filled slots as well, so that an item taken without being listed in the case
        // is noticed.
        int filled = 0;
        for (int k = 0; k < MATERIAL_SLOT_COUNT; k++)
            filled += material(k).slot >= 0;
        EXPECT_EQ(filled, (int)c.placed.size());
        // Covers the whole bag and not just the items placed. The general lock and the window's
        // own mark have to agree for each slot, including those that must stay free.
        for (int s = 8; s < 28; s++) {
            EXPECT_EQ(itemSlotLock[s], locks[(size_t)s]) << s;
            EXPECT_EQ(produceWindow.usedAsMaterial[(size_t)s], locks[(size_t)s]) << s;
        }
        closeProduction();
    }
}

TEST_F(ProduceTest, ASlotDraggedToAnotherSlotMovesThereAndDroppedOutsideTheWindowIsReleased)
{
    put({0, IRON, 3});
    put({1, WOOD});
    ASSERT_NE(openCraft(), nullptr);
    doubleClick(cell(0));
    doubleClick(cell(1));
    // The item keeps its recipe row while it changes slots. Its lock and the filled mark of row 0
    // must come through the move unchanged.
    dragDrop(control(PRW_SLOT), control(PRW_SLOT + 3));
    EXPECT_EQ(material(0).slot, -1);
    EXPECT_EQ(material(3).slot, 8);
    EXPECT_EQ(material(3).row, 0);
    EXPECT_EQ(itemSlotLock[8], 1);
    EXPECT_EQ(produceWindow.ingredientDone[0], 1);

    // Let go over the map, the slot is emptied and its item free again.
    dragDrop(control(PRW_SLOT + 3), {5, 5});
    tick();
    EXPECT_EQ(material(3).slot, -1);
    EXPECT_EQ(itemSlotLock[8], 0);
    EXPECT_EQ(produceWindow.usedAsMaterial[8], 0);
    EXPECT_EQ(produceWindow.ingredientDone[0], 0);
    // The other slot and its lock stay.
    EXPECT_EQ(material(1).slot, 9);
    EXPECT_EQ(itemSlotLock[9], 1);
    // The dragged slot was never dropped on the ground.
    EXPECT_FALSE(sentCommand(sent(), "DI"));
}

TEST_F(ProduceTest, WhenTheServerSwapsItemsTheSlotsFollowAndAMaterialMovedIntoTheEquipmentIsReleased)
{
    // As the server's "SI" does: the records, then the windows' references.
    auto swap = [](int a, int b) {
        // An ASSERT leaves only the lambda when it fails. The records are swapped before the
        // references, the order the window relies on when it looks at the items again.
        ASSERT_EQ(swapItems(a, b), 1);
        netHooks.swapItemSlotRefs(a, b);
    };
    put({1, WOOD});
    ASSERT_NE(openCraft(), nullptr);
    doubleClick(cell(1));
    ASSERT_EQ(material(0).slot, 9);
    // Slot 14 is still in the bag, so the material, the lock and the mark all move along from 9 to
    // 14.
    swap(9, 14);
    EXPECT_EQ(material(0).slot, 14);
    EXPECT_EQ(itemSlotLock[14], 1);
    EXPECT_EQ(itemSlotLock[9], 0);
    EXPECT_EQ(produceWindow.usedAsMaterial[14], 1);
    EXPECT_EQ(produceWindow.usedAsMaterial[9], 0);
    // Slot 2 lies below 8, among the equipment. An item there cannot remain a material, so it is
    // let go and neither slot keeps a lock.
    swap(14, 2);
    EXPECT_EQ(material(0).slot, -1);
    EXPECT_EQ(itemSlotLock[14], 0);
    EXPECT_EQ(itemSlotLock[2], 0);
    EXPECT_EQ(produceWindow.usedAsMaterial[2], 0);
    closeProduction();

    // The target follows its item, into the equipment too, with its picture.
    put({2, 0, 0, PLAIN, true, 0, 2});
    putItem(3, "Helm", 31000);
    ASSERT_NE(openItemSkill(), nullptr);
    doubleClick(cell(2));
    ASSERT_EQ(produceWindow.produceTarget, 10);
    // Unlike a material, the target may move into the equipment. Its lock goes with it to slot 3,
    // and 30002 is still the picture put() gave to cell 2.
    swap(10, 3);
    EXPECT_EQ(produceWindow.produceTarget, 3);
    EXPECT_EQ(produceWindow.targetGraphic, 30002);
    EXPECT_EQ(itemSlotLock[3], 1);
    EXPECT_EQ(itemSlotLock[10], 0);
}

TEST_F(ProduceTest, TheExecuteButtonWaitsForTheFpOfItsMode)
{
    // The costs are 20 at 50 percent, so 10, for the recipe; ten times level 2, so 20, for the
    // repair; and a flat 100 for the gem. Each mode is tried one point short and then with exactly
    // enough, so a limit off by one shows.
    struct Case {
        const char* what;
        int skill;
        int fpPercent;
        int fp;
        bool ready;
    } cases[] = {
        {"crafting: the recipe's cost at the skill's percent, short", CRAFT, 50, 9, false},
        {"crafting: the recipe's cost at the skill's percent", CRAFT, 50, 10, true},
        {"repair: ten times the item's level, short", ITEM_SKILL, 100, 19, false},
        {"repair: ten times the item's level", ITEM_SKILL, 100, 20, true},
        {"gem insertion: 100, short", DECORATE, 100, 99, false},
        {"gem insertion: 100", DECORATE, 100, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 8; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        skillTable[c.skill].valueS10 = c.fpPercent;
        playerStatus.fp = c.fp;
        if (c.skill == CRAFT) {
            put({0, IRON, 3});
            put({1, WOOD});
            openCraft();
        } else if (c.skill == ITEM_SKILL) {
            put({0, 0, 0, PLAIN, true, 0, 2});
            openItemSkill();
        } else {
            put({0, RECIPE_KEY, 0, PLAIN, true, ITEM_FLAG_MATERIAL});
            put({1, GEM_KEY, 0, GEM});
            openDecorate();
        }
        // Remembered while materials are being chosen. Each mode's working stage is the value
        // right after its choosing stage, which the last check uses.
        uint8_t choosing = skillUse.produceMode;
        doubleClick(cell(0));
        if (c.skill != ITEM_SKILL)
            doubleClick(cell(1));
        sounds();
        // The mouse has to rest on the button for a frame before its picture and the hint are up
        // to date.
        at(control(PRW_EXECUTE));
        ASSERT_TRUE(active(window(), PRW_EXECUTE));
        EXPECT_EQ(graphic(window(), PRW_EXECUTE), c.ready ? 243053 : 243052);
        EXPECT_EQ(std::string(hintText) == kNoFp, !c.ready);
        press(PRW_EXECUTE);
        // A button that lacks FP still takes the press. It answers with 55 and leaves the mode
        // alone, where a ready one plays 51 and starts the work.
        EXPECT_EQ(sounds(), std::vector<int>{c.ready ? 51 : 55});
        EXPECT_EQ(skillUse.produceMode, c.ready ? choosing + 1 : choosing);
        closeProduction();
    }
}

TEST_F(ProduceTest, TheWorkTakesItsTimeShortenedByTheRebirthLevelThenTuAsksTheServer)
{
    // Each rebirth level takes five percent off the time: level 3 leaves 85 percent of 12000,
    // which is 10200, and level 6 leaves 70 percent of 9000, which is 6300. Level 9 is out of
    // range and shortens nothing.
    struct Case {
        const char* what;
        int skill;
        int rebirthLevel;   // -1: rebirth off
        uint32_t ms;
        int target;
        const char* text;
    } cases[] = {
        // rand() mod 6 is 1: (1 + 3 × 1 + 5) s for the recipe's time value 1.
        {"crafting", CRAFT, -1, 9000, -1, "1001|9|10|8"},
        {"crafting at rebirth level 6", CRAFT, 6, 6300, -1, "1001|9|10|8"},
        {"crafting at a rebirth level out of range", CRAFT, 9, 9000, -1, "1001|9|10|8"},
        // (1 + 3 × 2 + 5) s for an item of level 2.
        {"repair", ITEM_SKILL, -1, 12000, 8, ""},
        {"repair at rebirth level 3", ITEM_SKILL, 3, 10200, 8, ""},
        {"gem insertion", DECORATE, -1, 8000, -1, "8|9"},
        {"gem insertion at rebirth level 1", DECORATE, 1, 7600, -1, "8|9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 8; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        rebirthOn = c.rebirthLevel >= 0 ? 1 : 0;
        playerStatus.rebirthValue = c.rebirthLevel;
        int row = 0;
        if (c.skill == CRAFT) {
            // The gem is put in first and chosen first, yet the request ends with it. After the
            // recipe number, "1001|9|10|8" lists the items by recipe row, iron in 9 and wood in
            // 10, and then the additive in 8.
            put({0, GEM_KEY, 0, GEM});
            put({1, IRON, 3});
            put({2, WOOD});
            openCraft();
            row = CRAFT_ROW;
        } else if (c.skill == ITEM_SKILL) {
            put({0, 0, 0, PLAIN, true, 0, 2});
            openItemSkill();
            row = ITEM_ROW;
        } else {
            put({0, RECIPE_KEY, 0, PLAIN, true, ITEM_FLAG_MATERIAL});
            put({1, GEM_KEY, 0, GEM});
            openDecorate();
            row = DECORATE_ROW;
        }
        for (int i = 0; i < (c.skill == CRAFT ? 3 : c.skill == DECORATE ? 2 : 1); i++)
            doubleClick(cell(i));
        // Seeded right before the press, so that the first draw of the work is the one giving 1
        // and the times in the table hold.
        seedForOne();
        uint32_t start = plat::getTickCount();
        press(PRW_EXECUTE);
        ASSERT_EQ(produceWindow.produceDeadline - start, c.ms);
        // One millisecond before the deadline nothing may be sent, and the last one brings the
        // request.
        host->advance(c.ms - 1);
        tick();
        EXPECT_FALSE(sentCommand(sent(), "TU"));
        host->advance(1);
        tick();
        // With rebirth on, the skill's number is sent with 100 added, even when the level itself
        // is out of range.
        int skill = c.skill + (c.rebirthLevel >= 0 ? 100 : 0);
        EXPECT_EQ(sent(), std::vector<std::string>{tu(skill, row, c.target, c.text)});
        closeProduction();
    }
}

TEST_F(ProduceTest, EveryLockAndCounterTheWindowRaisesIsReleasedOnEveryWayOutAndNoTuFollows)
{
    // Each way out starts from work in progress with two locked materials, the state in which the
    // most has to be undone.
    struct Way {
        const char* what;
        std::function<void()> leave;
        int counters;   // the skill-use counters after it: a new work window holds one of each
        int pose;       // the working pose in force after it
    } ways[] = {
        {"the close box", [] { press(PRW_CLOSE); }, 0, 0},
        {"walking one tile away",
         [] {
             // Both positions move, as they do in a real step, and the tick lets the window notice
             // it.
             playerGridX++;
             playerMapX = (float)(playerGridX * 64);
             tick();
         },
         0, 0},
        {"a battle starting",
         [] {
             procNo = PROC_FIELD;
             procSubNo = FIELD_BATTLE_CAPTURE;
             resetWindowsForProc();
         },
         0, 0},
        {"the log-out",
         [] {
             procNo = PROC_LOGOUT;
             resetWindowsForProc();
         },
         0, 0},
        {"another work skill starting",
         [] {
             skillUse.produceOpening = startItemSkill(ITEM_SKILL, ITEM_ROW);
             // Waits for the new window to take over, but for 30 frames at most, so that a request
             // never served fails the test and does not hang it.
             for (int f = 0; f < 30 && skillUse.produceOpening; f++)
                 tick();
         },
         1, 12},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Undoes what the previous way left behind: a moved player, another procNo or procSubNo,
        // an open window or raised counters.
        closeAllWindows();
        resetSkillSessions();
        procNo = PROC_FIELD;
        procSubNo = 0;
        playerGridX = 40;
        playerMapX = (float)(playerGridX * 64);
        playerStatus.stateFlags = 0;
        put({0, IRON, 3});
        put({1, WOOD});
        ASSERT_NE(openCraft(), nullptr);
        // The player takes pose 9 for crafting. The item skill of the last way has 12, so a pose
        // left over from the old window would be told apart from the new one.
        EXPECT_EQ(getPlayerState(), 9);
        doubleClick(cell(0));
        doubleClick(cell(1));
        ASSERT_EQ(itemSlotLock[8] + itemSlotLock[9], 2);
        press(PRW_EXECUTE);
        ASSERT_EQ(skillUse.produceMode, PRODUCE_CRAFT_WORKING);
        sent();

        way.leave();
        tick();
        EXPECT_EQ(itemSlotLock[8], 0);
        EXPECT_EQ(itemSlotLock[9], 0);
        EXPECT_EQ(produceWindow.usedAsMaterial[8] + produceWindow.usedAsMaterial[9], 0);
        EXPECT_EQ(skillUse.skillSessionCount, way.counters);
        EXPECT_EQ(skillUse.skillWorkCount, way.counters);
        EXPECT_EQ(skillUse.skillRowLock, way.counters);
        EXPECT_EQ(skillUse.workPoseCount, way.counters);
        EXPECT_EQ(getPlayerState(), way.pose);
        // The work's time runs out with the window gone: nothing is asked.
        host->advance(20000);
        tick();
        EXPECT_FALSE(sentCommand(sent(), "TU"));
    }
}

TEST_F(ProduceTest, TheEngravingNameIsCheckedBeforeItIsSent)
{
    // Marks an item that already bears a name. For such an item an empty name is a valid request
    // and is sent, while for a fresh one it does nothing.
    constexpr int ENGRAVED = 0x400;
    struct Case {
        const char* what;
        int flags;   // of the target
        const char* name;
        int box;   // the message box shown, -1 none
        bool sends;
    } cases[] = {
        {"a fresh item and no name: nothing", 0, "", -1, false},
        {"a fresh item and two blanks", 0, "  ", PRW_BOX_BLANK, false},
        {"a fresh item and a full-width blank", 0, "\xA1\xA1", PRW_BOX_BLANK, false},
        {"a fresh item and a '|'", 0, "Ab|c", PRW_BOX_RESERVED, false},
        {"a fresh item and a '\\'", 0, "Ab\\c", PRW_BOX_RESERVED, false},
        {"a fresh item and a name", 0, "Moon", -1, true},
        {"a name of two-byte characters", 0, "\xB0\xA2\xC0\xCE", -1, true},
        {"an engraved item and no name: sent", ENGRAVED, "", -1, true},
        {"an engraved item and blanks", ENGRAVED, " \xA1\xA1 ", PRW_BOX_BLANK, false},
        {"an engraved item and a '|'", ENGRAVED, "|", PRW_BOX_RESERVED, false},
    };
    // Kind 220 is the engraving, which brings up the name line and its own button in place of the
    // execute button.
    skillTable[ITEM_SKILL].valueS2 = 220;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put({0, 0, 0, PLAIN, true, c.flags});
        ASSERT_NE(openItemSkill(), nullptr);
        doubleClick(cell(0));
        ASSERT_EQ(produceWindow.produceTarget, 8);
        // Gives the window a frame with the mouse out of the way, so the controls reflect the new
        // target.
        at(0, 0);
        ASSERT_TRUE(active(window(), PRW_ENGRAVE));
        ASSERT_TRUE(active(window(), PRW_NAME_LINE));
        ASSERT_FALSE(active(window(), PRW_EXECUTE));
        press(PRW_NAME_LINE);
        ASSERT_EQ(pFocusEdit, &produceWindow.engraveField);
        // Written straight into the field, so two-byte characters and reserved ones arrive exactly
        // as listed.
        std::snprintf(produceWindow.engraveField.text, sizeof produceWindow.engraveField.text, "%s", c.name);
        sounds();
        press(PRW_ENGRAVE);
        std::vector<std::string> lines = sent();
        if (c.sends) {
            EXPECT_EQ(lines, std::vector<std::string>{tu(ITEM_SKILL, ITEM_ROW, 8, c.name)});
            // Engraving has no working time: the press sends the request at once and goes directly
            // to the result stage.
            EXPECT_EQ(skillUse.produceMode, PRODUCE_ITEM_RESULT);
            EXPECT_EQ(produceWindow.engraveField.text[0], '\0');
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(skillUse.produceMode, PRODUCE_ITEM_SKILL);
        }
        // There are three outcomes: 51 for a name that is sent, 55 for one that raises a message
        // box, and silence for a fresh item without a name.
        EXPECT_EQ(sounds(), c.sends ? std::vector<int>{51} : c.box >= 0 ? std::vector<int>{55} : std::vector<int>{});
        for (int box : {PRW_BOX_RESERVED, PRW_BOX_BLANK})
            EXPECT_EQ(active(window(), box), box == c.box) << box;
        if (c.box >= 0 || c.sends) {
            EXPECT_NE(pFocusEdit, &produceWindow.engraveField);
        }
        if (c.box >= 0) {
            // The box takes the mouse until its OK closes it.
            at(320, 277, MOUSE_LEFT_DOWN);
            EXPECT_FALSE(active(window(), c.box));
            EXPECT_EQ(sounds(), std::vector<int>{51});
        }
        closeProduction();
    }
}

// The result lines of both kinds of work.
const char kLevelUp[] = "\xB7\xB9\xBA\xA7\xBE\xF7! ";                         // 레벨업!
const char kSkillExp12[] = "\xBD\xBA\xC5\xB3 \xB0\xE6\xC7\xE8\xC4\xA1 +12";   // 스킬 경험치 +12
const char kGains[] = "\xA1\xA1STM +1\xA1\xA1INT -2";                         // 　STM +1　INT -2
const char kSoulLost[] = "\xB5\xF4\xBB\xEA\xC1\xCB! ";                        // 掉魂了! (GBK)

TEST_F(ProduceTest, TheCraftResultShowsItsLinesAndSoundAndOnlyASuccessShowsTheItemMade)
{
    const char* done = "\xA1\xA1\xC0\xC7 \xC0\xDB\xBC\xBA\xBF\xA1 \xBC\xBA\xB0\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";
    const char* failed = "\xA1\xA1\xC0\xC7 \xC0\xDB\xBC\xBA\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";
    struct Case {
        const char* what;
        int skill;
        // In order: success, experience, level gained, the three changes, soul lost and the
        // picture. A gained level takes the place of the experience line, so the 12 of the failure
        // is not shown. A change of 0 is left out, as the middle one is in kGains.
        WORK_RESULT result;
        const char* title;
        const char* line8;
        const char* line9;
        const char* line10;
        bool soulLost;
        int sound;
    } cases[] = {
        {"a success", CRAFT, {1, 12, 0, 1, 0, -2, 0, 27001}, "Iron Sword", done, kSkillExp12, kGains, false, 57},
        {"a failure with a level and the soul lost",
         CRAFT,
         {0, 12, 1, 0, 0, 0, 1, 27001},
         "Iron Sword",
         failed,
         kLevelUp,
         "",
         true,
         58},
        {"a gem insertion", DECORATE, {1, 12, 0, 0, 0, 0, 0, 27001}, "Item0", done, kSkillExp12, "", false, 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int s = 8; s < 28; s++)
            itemTable[s] = ITEM_DATA{};
        if (c.skill == CRAFT) {
            put({0, IRON, 3});
            put({1, WOOD});
            openCraft();
        } else {
            put({0, RECIPE_KEY, 0, PLAIN, true, ITEM_FLAG_MATERIAL});
            put({1, GEM_KEY, 0, GEM});
            openDecorate();
        }
        doubleClick(cell(0));
        doubleClick(cell(1));
        press(PRW_EXECUTE);
        // The request goes out only when the time is up, and a result is an answer to that
        // request.
        finishWork();
        ASSERT_TRUE(sentCommand(sent(), "TU"));
        sounds();
        // Stands in for the server's answer: the record is filled first, then the window is told
        // to read it.
        craftResult = c.result;
        refreshCraftResult();
        EXPECT_EQ(skillUse.produceMode, PRODUCE_CRAFT_RESULT);
        EXPECT_EQ(textOf(7), c.title);
        EXPECT_EQ(textOf(8), c.line8);
        EXPECT_EQ(textOf(9), c.line9);
        EXPECT_EQ(textOf(10), c.line10);
        EXPECT_EQ(textOf(11), c.soulLost ? kSoulLost : "");
        auto* soul = static_cast<CTL_TEXT_DATA*>(window()->controls[PRW_TEXT_LAST].data);
        // This line is in GBK, unlike the other result lines, so its control has to be flagged or
        // the bytes would be drawn as other characters.
        EXPECT_EQ(soul->gbk, c.soulLost ? 1 : 0);
        EXPECT_EQ(sounds(), std::vector<int>{c.sound});
        // The materials are released.
        EXPECT_TRUE(locksClear());
        EXPECT_EQ(material(0).slot, -1);
        at(0, 0);
        // The failure carries picture 27001 in its record too, so the window has to go by the
        // success value and not by the presence of a picture.
        EXPECT_EQ(queued(27001).size(), c.result.success ? 1u : 0u);
        EXPECT_TRUE(active(window(), PRW_AGAIN));
        // Again starts the same work afresh.
        press(PRW_AGAIN);
        EXPECT_EQ(skillUse.produceMode, c.skill == CRAFT ? PRODUCE_CRAFT : PRODUCE_DECORATE);
        closeProduction();
    }
}

TEST_F(ProduceTest, TheItemSkillResultSpeaksOfItsKindAndASuccessOtherThanAnEngravingFreesTheTarget)
{
    // Each kind gets a target it accepts. Kind 219 works on an unidentified item, the very thing
    // crafting turns down as a material.
    struct Case {
        int kind;
        bool success;
        Item target;
        const char* line8;
        bool keepsTarget;
    } cases[] = {
        {217,
         true,
         {0, 0, 0, 6},
         "\xA1\xA1\xC0\xC7 \xBC\xF6\xB8\xAE\xBF\xA1 \xBC\xBA\xB0\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ",
         false},
        {218,
         false,
         {0, 0, 0, 7},
         "\xA1\xA1\xC0\xC7 \xBC\xF6\xB8\xAE\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ",
         true},
        {219,
         true,
         {0, 0, 0, PLAIN, false},
         "\xA1\xA1\xC0\xC7 \xB0\xA8\xC1\xA4\xBF\xA1 \xBC\xBA\xB0\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ",
         false},
        {219,
         false,
         {0, 0, 0, PLAIN, false},
         "\xA1\xA1\xC0\xC7 \xB0\xA8\xC1\xA4\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ",
         true},
        {220, true, {0, 0, 0}, "\xA1\xA1(\xC0\xBB)\xB8\xA6 \xB0\xA2\xC0\xCE \xC7\xDF\xB4\xD9. ", true},
        {220,
         false,
         {0, 0, 0},
         "\xA1\xA1\xC0\xC7 \xB0\xA2\xC0\xCE\xBF\xA1 \xBD\xC7\xC6\xD0\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.success);
        skillTable[ITEM_SKILL].valueS2 = c.kind;
        put(c.target);
        ASSERT_NE(openItemSkill(), nullptr);
        doubleClick(cell(0));
        ASSERT_EQ(produceWindow.produceTarget, 8);
        // Engraving goes through the name line and its own button and is sent at once. The other
        // kinds have to wait for their work to end before a request exists.
        if (c.kind == 220) {
            press(PRW_NAME_LINE);
            std::snprintf(produceWindow.engraveField.text, sizeof produceWindow.engraveField.text, "Moon");
            press(PRW_ENGRAVE);
        } else {
            press(PRW_EXECUTE);
            finishWork();
        }
        ASSERT_TRUE(sentCommand(sent(), "TU"));
        sounds();
        itemSkillResult = {c.success ? 1 : 0, 12, 0, 1, 0, -2, 0, 0};
        refreshItemSkillResult();
        EXPECT_EQ(skillUse.produceMode, PRODUCE_ITEM_RESULT);
        EXPECT_EQ(textOf(7), "Item0");
        EXPECT_EQ(textOf(8), c.line8);
        EXPECT_EQ(textOf(9), kSkillExp12);
        EXPECT_EQ(textOf(10), kGains);
        EXPECT_EQ(sounds(), std::vector<int>{c.success ? 57 : 58});
        // A failure keeps the target locked in its place, and so does a successful engraving. Any
        // other success lets it go and frees slot 8.
        EXPECT_EQ(produceWindow.produceTarget, c.keepsTarget ? 8 : -1);
        EXPECT_EQ(itemSlotLock[8], c.keepsTarget ? 1 : 0);
        // The result's own picture field is 0 here, so the 30000 comes from the target in cell 0.
        // After a failure there is no picture, given as -1.
        EXPECT_EQ(produceWindow.produceResultGraphic, c.success ? 30000 : -1);
        closeProduction();
    }
}

}   // namespace
