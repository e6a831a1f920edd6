// The battle's item window (27) and pet window (28) as the command menu
// opens them: what they send with "B", write to the chat log and play.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "battle/itemwin.h"
#include "battle/petwin.h"
#include "core/chardata.h"
#include "core/records.h"
#include "core/status.h"
#include "draw_order.h"
#include "flow_support.h"
#include "graphics/font.h"
#include "sound/sound_fixture.h"
#include "ui/chatlog.h"
#include "ui/controls.h"
#include "ui/hooks.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

using Strings = std::vector<std::string>;

const char* const kNoRoom = battleItemNotices[BIN_NO_ROOM];
const char* const kEquipUnidentified = battleItemNotices[BIN_EQUIP_UNIDENTIFIED];
const char* const kUseUnidentified = battleItemNotices[BIN_USE_UNIDENTIFIED];
const char* const kNoWeapon = battleItemNotices[BIN_NO_WEAPON];

// An item as the window reads it.
struct Item {
    int equipClass = 30;
    bool usable = true;
    bool identified = true;
    int targetFlags = 0;
    int type = 0;
    bool twoHanded = false;
};

class BattleWindows : public BattleFlowOn<SoundTest> {
protected:
    void SetUp() override
    {
        BattleFlowOn<SoundTest>::SetUp();
        writeEffects({51, 55, 57, 77});
        ASSERT_EQ(t_music_init(), 1);
        for (int p : {0, 2, 10})
            place(p);
        mouse.x = mouse.y = -100;
    }

    // The effects among 51, 55, 57 and 77 that sounded since last asked.
    static std::vector<int> played()
    {
        std::vector<int> out;
        for (int n : {51, 55, 57, 77})
            if (std::exchange(tone_tbl[n].guard, 0) > 0)
                out.push_back(n);
        return out;
    }

    static std::string lastChatLine()
    {
        if (chatLineCount == 0)
            return "";
        return chatLog[(chatLogPos - 1 + CHAT_LOG_LINES) % CHAT_LOG_LINES].text;
    }

    static void put(int slot, const Item& it)
    {
        ITEM_DATA& d = itemTable[slot];
        d = ITEM_DATA{};
        d.used = 1;
        d.graphicNo = 27000 + slot;
        d.valueI6 = it.usable ? 1 : 0;
        d.valueI7 = (int16_t)it.equipClass;
        d.valueI8 = it.identified ? 1 : 0;
        d.valueI9 = it.targetFlags;
        d.valueI12 = it.type;
        d.flags = it.twoHanded ? 0x08 : 0;
    }

    // Bag items in every slot but the first free ones.
    static void fillBagLeaving(int free)
    {
        for (int s = EQUIP_SLOT_COUNT; s < ITEM_SLOT_COUNT; s++)
            if (s - EQUIP_SLOT_COUNT >= free)
                put(s, Item{});
    }

    static void frame(int events = 0)
    {
        mouse.events = events;
        runAction();
        runWindowSystem();
        mouse.events = 0;
    }

    // The turn's input up to a shown menu, then the item (or pet) command
    // chosen as the bottom bar does and its window open.
    static WINDOW* openFromTheMenu(int id)
    {
        turnFlags = TURN_ONE_COMMAND;
        startCommandInput();
        updateCommandInput();
        for (int i = 0; i < 40 && battleMenuWindow.battleMenuSlide != SLIDE_SHOWN; i++)
            frame();
        EXPECT_EQ(battleMenuWindow.battleMenuSlide, SLIDE_SHOWN);
        if (id == WINDOW_BATTLE_ITEMS)
            uiHooks.chooseBattleItem();
        else
            uiHooks.chooseBattlePet();
        for (int i = 0; i < 30 && !findOpenWindow(id); i++)
            frame();
        WINDOW* w = findOpenWindow(id);
        EXPECT_NE(w, nullptr);
        played();
        return w;
    }

    // The mouse on bag cell i (slot 8 + i).
    static void pointAtCell(WINDOW* w, int i)
    {
        const CONTROL& bag = w->controls[BI_BAG];
        mouse.x = w->x + bag.x + (i % 5) * 50 + 15 + 10;
        mouse.y = w->y + bag.y + (i / 5) * 50 + 48 + 10;
    }

    // The mouse on equipment slot s of the fully open panel.
    static void pointAtEquipSlot(WINDOW* w, int s)
    {
        static const int centres[8][2] = {{115, 30},  {51, 130}, {51, 80},  {180, 80},
                                          {180, 130}, {51, 30},  {180, 30}, {180, 180}};
        const CONTROL& panel = w->controls[BI_PANEL];
        mouse.x = w->x + panel.x + centres[s][0];
        mouse.y = w->y + panel.y + centres[s][1];
    }

    static void pointAtControl(WINDOW* w, int index)
    {
        const CONTROL& c = w->controls[index];
        mouse.x = w->x + c.x + 5;
        mouse.y = w->y + c.y + 5;
    }

    static constexpr int kDoubleClick = MOUSE_LEFT_DOWN | MOUSE_LEFT_DOUBLE;
};

// Refused uses and equips: a chat line or the refusal sound, nothing sent,
// the window left open for another choice.
TEST_F(BattleWindows, ItemWindowRefusals)
{
    struct Case {
        const char* what;
        Item item;
        bool bothHands;
        int freeSlots;
        const char* chat;
        std::vector<int> sounds;
    } cases[] = {
        {"unidentified sword",
         {.equipClass = 2, .usable = false, .identified = false},
         false,
         19,
         kEquipUnidentified,
         {}},
        {"unidentified potion", {.identified = false}, false, 19, kUseUnidentified, {}},
        {"unusable material", {.usable = false}, false, 19, "", {55}},
        {"two-handed sword, hands full, bag full",
         {.equipClass = 2, .usable = false, .twoHanded = true},
         true,
         0,
         kNoRoom,
         {}},
    };
    EXPECT_STREQ(kEquipUnidentified, "\xB0\xA8\xC1\xA4\xC7\xCF\xB0\xED \xC0\xD6\xC1\xF6 \xBE\xCA\xB4\xC2 "
                                     "\xBE\xC6\xC0\xCC\xC5\xDB\xC0\xBA \xC0\xE5\xBA\xF1 \xC7\xD2 \xBC\xF6 "
                                     "\xBE\xF8\xB4\xD9! ");   // 감정하고 있지 않는 아이템은 장비 할 수 없다!
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ITEM_DATA& d : itemTable)
            d = ITEM_DATA{};
        fillBagLeaving(c.freeSlots);
        put(8 + 19, c.item);
        if (c.bothHands) {
            put(BATTLE_HAND_SLOT_1, Item{.equipClass = 2, .type = 1});
            put(BATTLE_HAND_SLOT_2, Item{.equipClass = 3, .type = 7});
        }
        clearChatLines();
        sentLines().clear();
        WINDOW* w = openFromTheMenu(WINDOW_BATTLE_ITEMS);
        ASSERT_NE(w, nullptr);
        pointAtCell(w, 19);
        frame(kDoubleClick);
        EXPECT_TRUE(sentTexts().empty());
        EXPECT_EQ(lastChatLine(), c.chat);
        EXPECT_EQ(played(), c.sounds);
        EXPECT_EQ(commandState.commandSent, 0);
        frame();
        EXPECT_EQ(findOpenWindow(WINDOW_BATTLE_ITEMS), w);
        closeAllWindows();
    }
}

// An item whose target flags ask for no target goes out at once on the
// player's own position; one that asks for a target closes the window and
// is sent by the command driver on the target picked.
TEST_F(BattleWindows, ItemUseWithAndWithoutTarget)
{
    struct Case {
        int targetFlags, ownPosition, slot;
        Strings atOnce;
        std::vector<int> sounds;
    } cases[] = {
        {0x0, 10, 26, {"I|1A|A"}, {57, 77}},   // a healing item for oneself
        {0x40, 0, 9, {"I|9|0"}, {57, 77}},     // a shape but no target bit
        {0x59, 0, 9, {}, {77}},                // one of the own side: picked
    };
    pCombatant[2]->lp = 10;   // a living ally
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetFlags);
        closeAllWindows();
        sentLines().clear();
        commandState = COMMAND_STATE{};
        ownBattlePosition = c.ownPosition;
        put(c.slot, Item{.targetFlags = c.targetFlags});
        WINDOW* w = openFromTheMenu(WINDOW_BATTLE_ITEMS);
        ASSERT_NE(w, nullptr);
        pointAtCell(w, c.slot - 8);
        frame(kDoubleClick);
        EXPECT_EQ(sentTexts(), c.atOnce);
        EXPECT_EQ(played(), c.sounds);
        EXPECT_EQ(commandState.chosenItemSlot, c.slot);
        frame();
        EXPECT_EQ(findOpenWindow(WINDOW_BATTLE_ITEMS), nullptr);
        updateCommandInput();
        if (!c.atOnce.empty()) {
            EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_DONE);
            EXPECT_EQ(commandState.charCommandCount, 1);
            continue;
        }
        EXPECT_EQ(commandState.itemReopenPending, 1);
        EXPECT_EQ(commandState.chosenCommand[BTN_ITEM], 1);   // kept while the target is picked
        pCombatant[2]->dispNo = 77;
        hoverDispNo = 77;
        mouse.events = MOUSE_LEFT_DOWN;
        updateCommandInput();
        mouse.events = 0;
        EXPECT_EQ(sentTexts(), Strings{"I|9|2"});
        EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_DONE);
    }
}

// Taking the weapon off needs a free bag slot for each hand that holds
// something other than a type-7 item; asked by a double click on a hand or
// by dropping a hand's item on the bag.
TEST_F(BattleWindows, WeaponTakeOffCountsFreeBagSlots)
{
    constexpr int NONE = -1, WEAPON = 1, SHIELD = 7;
    struct Case {
        int hand1, hand2, freeSlots;
        bool byDrop;
        Strings sent;
        const char* chat;
        std::vector<int> sounds;
    } cases[] = {
        {WEAPON, NONE, 1, false, {"Q|FF|"}, "", {57}},   {WEAPON, WEAPON, 1, false, {}, kNoRoom, {55}},
        {WEAPON, WEAPON, 2, false, {"Q|FF|"}, "", {57}}, {WEAPON, SHIELD, 1, true, {"Q|FF|"}, "", {57}},
        {WEAPON, SHIELD, 0, false, {}, kNoRoom, {55}},   {SHIELD, NONE, 0, true, {}, kNoWeapon, {55}},
        {NONE, SHIELD, 3, false, {}, kNoWeapon, {55}},
    };
    equipPanelState = 0;   // the panel was left open: it opens fully at once
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hand1) + " " + std::to_string(c.hand2) + " " + std::to_string(c.freeSlots));
        for (ITEM_DATA& d : itemTable)
            d = ITEM_DATA{};
        fillBagLeaving(c.freeSlots);
        if (c.hand1 != NONE)
            put(BATTLE_HAND_SLOT_1, Item{.equipClass = 2, .type = c.hand1});
        if (c.hand2 != NONE)
            put(BATTLE_HAND_SLOT_2, Item{.equipClass = 3, .type = c.hand2});
        int hand = c.hand1 != NONE ? BATTLE_HAND_SLOT_1 : BATTLE_HAND_SLOT_2;
        clearChatLines();
        sentLines().clear();
        commandState = COMMAND_STATE{};
        WINDOW* w = openFromTheMenu(WINDOW_BATTLE_ITEMS);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(battleItemWindow.panelFullyOpen, 1);
        if (c.byDrop) {
            pointAtCell(w, 0);
            ASSERT_EQ(pickUpByClick(2, hand, mouse.x, mouse.y, nullptr), 1);
            frame();
        } else {
            pointAtEquipSlot(w, hand);
            frame(kDoubleClick);
        }
        EXPECT_EQ(sentTexts(), c.sent);
        EXPECT_EQ(lastChatLine(), c.chat);
        EXPECT_EQ(played(), c.sounds);
        EXPECT_EQ(commandState.commandSent, c.sent.empty() ? 0 : 1);
        EXPECT_FALSE(isDragOn());
        closeAllWindows();
    }
}

// Equipping from the bag: an identified item goes on with "Q" and its slot.
TEST_F(BattleWindows, EquipFromTheBag)
{
    put(12, Item{.equipClass = 1, .usable = false});
    WINDOW* w = openFromTheMenu(WINDOW_BATTLE_ITEMS);
    ASSERT_NE(w, nullptr);
    pointAtCell(w, 4);
    frame(kDoubleClick);
    EXPECT_EQ(sentTexts(), Strings{"Q|C|"});
    EXPECT_EQ(played(), std::vector<int>{77});
    EXPECT_EQ(commandState.commandSent, 1);
}

TEST_F(BattleWindows, ACountLiesOnItsIconInEveryCell)
{
    GraphicsByNumber named;
    put(8, Item{});
    put(9, Item{});
    itemTable[8].count = 5;
    itemTable[9].count = 7;
    ASSERT_NE(openFromTheMenu(WINDOW_BATTLE_ITEMS), nullptr);
    dispCount = 0;
    clearTextQueue();
    frame();
    EXPECT_TRUE(textDrawnOver("  5", 27008));
    EXPECT_TRUE(textDrawnOver("  7", 27009));
}

// The rows list the pets in use that wait or fight, in petOrder's order;
// a waiting pet with LP is summoned with its pet row, a pet at 0 LP or the
// one already fighting is refused; the recall button calls the fighter back.
TEST_F(BattleWindows, PetRowsSummonAndRecall)
{
    struct Pet {
        int used, state, lp;
        const char* name;
    } pets[5] = {
        {1, 1, 0, "Zero"},    // waiting at 0 LP
        {1, 1, 30, "Wait"},   // waiting
        {0, 1, 30, "Gone"},   // not in use
        {1, 3, 30, "Walk"},   // with the player on the field
        {1, 2, 50, "Hit"},    // in the battle
    };
    for (int i = 0; i < 5; i++) {
        petTable[i] = PET_DATA{};
        petTable[i].used = (int16_t)pets[i].used;
        petTable[i].state = (int16_t)pets[i].state;
        std::strcpy(petTable[i].name, pets[i].name);
        petGaugeCopy[(size_t)i] = PET_GAUGE{pets[i].lp, 60, 5, 9};
    }
    const int order[5] = {4, 3, 0, 2, 1};
    for (int k = 0; k < 5; k++)
        petOrder[k] = ORDER_ENTRY{1, (int16_t)order[k], k};
    EXPECT_EQ(battlePetOfRow(0), 4);
    EXPECT_EQ(battlePetOfRow(1), 0);
    EXPECT_EQ(battlePetOfRow(2), 1);

    struct Click {
        int control;
        Strings sent;
        std::vector<int> sounds;
    } clicks[] = {
        {BP_ROW, {}, {55}},            // the fighter
        {BP_ROW + 1, {}, {55}},        // 0 LP
        {BP_ROW + 2, {"M|1"}, {57}},   // summoned
        {BP_RECALL, {"M|FF"}, {57}},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.control);
        sentLines().clear();
        commandState = COMMAND_STATE{};
        WINDOW* w = openFromTheMenu(WINDOW_BATTLE_PETS);
        ASSERT_NE(w, nullptr);
        frame();
        ASSERT_TRUE(w->controls[BP_RECALL].active == CTL_ACTIVE);   // a pet fights
        textItemCount = 0;
        pointAtControl(w, c.control);
        frame(MOUSE_LEFT_DOWN);
        EXPECT_EQ(sentTexts(), c.sent);
        EXPECT_EQ(played(), c.sounds);
        EXPECT_EQ(commandState.commandSent, c.sent.empty() ? 0 : 1);
        std::vector<std::string> names;
        for (int i = 0; i < textItemCount; i++)
            for (const Pet& p : pets)
                if (std::strcmp(textQueue.items[i].text, p.name) == 0)
                    names.push_back(p.name);
        EXPECT_EQ(names, (std::vector<std::string>{"Hit", "Zero", "Wait"}));
        frame();
        EXPECT_EQ(findOpenWindow(WINDOW_BATTLE_PETS) != nullptr, c.sent.empty());
        closeAllWindows();
    }
}

// The race text is GBK but "Fly"; a family number outside 0-9 shows none.
TEST_F(BattleWindows, PetRaceTexts)
{
    struct Case {
        int family;
        const char* text;
        TextCodepage codepage;
    } cases[] = {{1, "\xC1\xFA\xCF\xB5", TextCodepage::GBK},   // 龙系
                 {3, "Fly", TextCodepage::CP949},
                 {10, nullptr, TextCodepage::CP949}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        petTable[0] = PET_DATA{};
        petTable[0].used = 1;
        petTable[0].state = 1;
        petTable[0].valueK21 = (int16_t)c.family;
        petOrder[0] = ORDER_ENTRY{1, 0, 0};
        WINDOW* w = openFromTheMenu(WINDOW_BATTLE_PETS);
        ASSERT_NE(w, nullptr);
        textItemCount = 0;
        frame();
        const CONTROL& row = w->controls[BP_ROW];
        int x = w->x + row.x + 130, y = w->y + row.y + 19;
        const TEXT_ITEM* found = nullptr;
        for (int i = 0; i < textItemCount; i++)
            if (textQueue.items[i].x == x && textQueue.items[i].y == y)
                found = &textQueue.items[i];
        if (!c.text) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->text, c.text);
            EXPECT_EQ(found->codepage, c.codepage);
        }
        closeAllWindows();
    }
}

}   // namespace
