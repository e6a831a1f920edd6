// The item, skill, title and pet messages through the dispatcher as the
// game registers them: what they store, what they tell the windows and
// views above (recorded here), what they send, the battle and log-out
// rules, and the slots and indexes they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/chardata.h"
#include "core/records.h"
#include "core/status.h"
#include "graphics/displist.h"
#include "masked.h"
#include "net/dispatcher.h"
#include "net/hooks.h"
#include "net/rpc.h"
#include "test_env.h"
#include "ui/chatlog.h"

namespace {

std::vector<std::string>& calls()
{
    static std::vector<std::string> c;
    return c;
}

std::vector<std::string>& sent()
{
    static std::vector<std::string> s;
    return s;
}

template <class... Ints> void note(const char* what, Ints... values)
{
    std::string s = what;
    ((s += " " + std::to_string(values)), ...);
    calls().push_back(s);
}

void noteText(const char* what, int success, const char* record)
{
    calls().push_back(std::string(what) + " " + std::to_string(success) + " " + record);
}

int keepSent(int, const char* bytes, int length)
{
    std::string line(bytes, static_cast<size_t>(length));
    std::vector<char> text(3 * RPC_WORK_SIZE);
    int n = decodeLine(line.c_str(), text.data());
    sent().emplace_back(text.data(), strnlen(text.data(), static_cast<size_t>(n)));
    return 0;
}

// One argument of a server line: an integer or a text.
struct Arg {
    Arg(int v)
        : isInt(true)
        , i(v)
    {
    }
    Arg(const char* t)
        : s(t)
    {
    }
    Arg(std::string t)
        : s(std::move(t))
    {
    }
    bool isInt = false;
    int i = 0;
    std::string s;
};

// An item group without its slot number: name, count, description,
// graphic, I6-I8, I9, flags, I11, I12, stack count, second name.
std::string item(const std::string& name, int count = 1, int flags = 0, const std::string& name2 = "",
                 const std::string& text = "")
{
    return name + "|" + std::to_string(count) + "|" + text + "|26001|6|7|8|9|" + std::to_string(flags) + "|11|12|3|" +
           name2;
}

class ItemHandlers : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(initRpc(keepSent, RPC_WORK_SIZE, 0), 0);
        calls().clear();
        sent().clear();
        // The windows and views that answer these are recorded.
        netHooks.cancelItemChoiceIfSlot = [](int slot) { note("cancel", slot); };
        netHooks.swapItemSlotRefs = [](int a, int b) { note("refs", a, b); };
        netHooks.copyItemToTradeView = [](int side, int n) { note("trade", side, n); };
        netHooks.copyItemToBankView = [](int side, int n) { note("bank", side, n); };
        netHooks.swapTradeViewSlots = [](int side, int a, int b) { note("tradeSwap", side, a, b); };
        netHooks.swapBankViewSlots = [](int side, int a, int b) { note("bankSwap", side, a, b); };
        netHooks.markPetListChanged = [] { note("pets"); };
        netHooks.parseSkillTargetList = [](const char* r) { noteText("GFL", 0, r); };
        netHooks.parseSkillTargetDetail = [](const char* r) { noteText("GPD", 0, r); };
        netHooks.parseItemTargetList = [](const char* r) { noteText("GFLI", 0, r); };
        netHooks.parseItemTargetDetail = [](const char* r) { noteText("GPDI", 0, r); };
        netHooks.showCraftResult = [](int s, const char* r) { noteText("craft", s, r); };
        netHooks.showItemSkillResult = [](int s, const char* r) { noteText("itemSkill", s, r); };
        netHooks.showTargetSkillResult = [](int s, const char* r) { noteText("targetSkill", s, r); };
        netHooks.showGatherResult = [](int s, const char* r) { noteText("gather", s, r); };
    }

    void TearDown() override
    {
        freeRpcBuffers();
        GameTest::TearDown();
    }

    // The line as the server codes it, through the dispatcher.
    static void line(const char* name, std::initializer_list<Arg> args)
    {
        std::string m = std::string(name) + " ";
        for (const Arg& a : args)
            m += a.isInt ? encodeIntArg(a.i) : encodeStrArg(a.s.c_str());
        std::vector<char> out(3 * RPC_WORK_SIZE);
        int n = encodeLine(m.c_str(), out.data(), static_cast<int>(out.size()));
        ASSERT_GT(n, 0);
        ASSERT_EQ(dispatchServerLine(0, std::string(out.data(), static_cast<size_t>(n)).c_str()), 0) << name;
    }

    // A bag of 28 groups: slot s holds "Item<s>" unless named.
    static std::string bag(const std::vector<std::pair<int, std::string>>& groups = {})
    {
        std::string r = "0";
        for (int s = 0; s < ITEM_SLOT_COUNT; s++) {
            std::string g = item("Item" + std::to_string(s));
            for (const auto& [slot, text] : groups)
                if (slot == s)
                    g = text;
            r += "|" + g;
        }
        return r;
    }

    static std::string intMessage(const char* name, int value) { return std::string(name) + " " + encodeIntArg(value); }
};

TEST_F(ItemHandlers, AllSlotsCancelEachChoiceAndCopyTheBagIntoTheTradeView)
{
    line("IA", {bag()});
    std::vector<std::string> want;
    for (int s = 0; s < ITEM_SLOT_COUNT; s++) {
        want.push_back("cancel " + std::to_string(s));
        if (s >= EQUIP_SLOT_COUNT)
            want.push_back("trade 1 " + std::to_string(s - EQUIP_SLOT_COUNT));
    }
    EXPECT_EQ(calls(), want);
    EXPECT_EQ(itemTable[27].used, 1);
    EXPECT_STREQ(itemTable[27].name, "Item27");

    // Every name empty: all 28 slots go out of use, names cleared, and the
    // trade view's own side is copied from the empty bag.
    calls().clear();
    std::vector<std::pair<int, std::string>> empty;
    for (int s = 0; s < ITEM_SLOT_COUNT; s++)
        empty.emplace_back(s, item(""));
    line("IA", {bag(empty)});
    EXPECT_EQ(calls(), want);
    for (const ITEM_DATA& it : itemTable) {
        EXPECT_EQ(it.used, 0);
        EXPECT_EQ(it.name[0], '\0');
    }
    // A record that ends early empties the slots it does not reach.
    line("IA", {bag()});
    line("IA", {"0|" + item("Only")});
    EXPECT_STREQ(itemTable[0].name, "Only");
    EXPECT_EQ(itemTable[1].used, 0);
    EXPECT_EQ(itemTable[27].used, 0);
}

TEST_F(ItemHandlers, ItemFieldsTooLongForTheirBuffersLeaveTheOldTextOrAreCut)
{
    line("IA", {bag({{8, item("Old", 2, 0, "second")}})});
    std::string longText;
    for (int i = 0; i < 200; i++)
        longText += "\xb0\xa1 word ";
    line("I", {"8|" + item(std::string(29, 'n'), -1, 0x41, std::string(17, 's'), longText)});
    const ITEM_DATA& it = itemTable[8];
    EXPECT_EQ(it.used, 1);
    EXPECT_STREQ(it.name, "Old");
    EXPECT_STREQ(it.name2, "second");
    EXPECT_EQ(it.count, 0);
    EXPECT_EQ(it.flags, 0x41);
    // 767 bytes of text wrap into at most 16 lines of 32 bytes.
    EXPECT_EQ(it.pageCount, 2);
    for (const auto& l : it.lines)
        EXPECT_LE(std::strlen(l), 32u);
    line("I", {"8|" + item(std::string(28, 'n'), 1, 0, std::string(16, 's'))});
    EXPECT_EQ(std::strlen(it.name), 28u);
    EXPECT_EQ(std::strlen(it.name2), 16u);
}

TEST_F(ItemHandlers, ListedSlotsUpdateTheViewsOfBagSlotsOnly)
{
    line("IA", {bag()});
    struct Case {
        std::string record;
        std::vector<std::string> calls;
    } cases[] = {
        // Equipment: the choice is cancelled, no view follows.
        {"3|" + item("Helm"), {"cancel 3"}},
        // Bag slot 12 is view slot 4 of both views.
        {"12|" + item("Herb"), {"cancel 12", "trade 1 4", "bank 1 4"}},
        // An empty name only takes the slot out of use; the views follow.
        {"13|" + item(""), {"cancel 13", "trade 1 5", "bank 1 5"}},
        // Slots outside 0-27 are dropped; the groups after them are read.
        {"28|" + item("Bad") + "|-1|" + item("Bad") + "|27|" + item("Last"), {"cancel 27", "trade 1 19", "bank 1 19"}},
        // Groups end at the first one without a name field.
        {"9|" + item("Nine") + "|10", {"cancel 9", "trade 1 1", "bank 1 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        calls().clear();
        line("I", {c.record});
        EXPECT_EQ(calls(), c.calls);
    }
    EXPECT_STREQ(itemTable[3].name, "Helm");
    EXPECT_STREQ(itemTable[12].name, "Herb");
    EXPECT_EQ(itemTable[13].used, 0);
    EXPECT_STREQ(itemTable[13].name, "Item13");
    EXPECT_STREQ(itemTable[27].name, "Last");
    EXPECT_STREQ(itemTable[10].name, "Item10");
}

TEST_F(ItemHandlers, SwapIntoEquipmentMarksTheItemAndMovesEveryReference)
{
    line("IA", {bag({{2, item("Ring", 1, 0x1)}, {9, item("Sword", 1, 0x1)}})});
    calls().clear();
    line("SI", {2, 9});
    EXPECT_STREQ(itemTable[2].name, "Sword");
    EXPECT_EQ(itemTable[2].flags, 0x81);
    EXPECT_STREQ(itemTable[9].name, "Ring");
    EXPECT_EQ(itemTable[9].flags, 0x1);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"refs 2 9", "cancel 2", "cancel 9", "tradeSwap 1 2 9", "bankSwap 1 2 9"}));
    // Slots outside 0-27 change nothing and tell no one.
    calls().clear();
    for (auto [a, b] : {std::pair{-1, 3}, {3, 28}, {40, 41}})
        line("SI", {a, b});
    EXPECT_TRUE(calls().empty());
    EXPECT_STREQ(itemTable[3].name, "Item3");
}

TEST_F(ItemHandlers, SkillListAsksForRecipesOfCategoryOneWithRebirth)
{
    // index, S2, name, S4, S5, S6, S7, S8, category, S10, display key
    const std::string list = "4|1|Smith|3|3|1|1|1|1|1|9|"
                             "2|1|Sword|3|3|1|1|1|0|1|5|"
                             "15|1|Bad|3|3|1|1|1|1|1|1|"
                             "6|1|Cook|3|3|1|1|1|1|1|1";
    skillSwapPending = 1;
    rebirthOn = 1;
    line("CS", {list});
    EXPECT_EQ(sent(), (std::vector<std::string>{intMessage("IR", 104), intMessage("IR", 106)}));
    EXPECT_EQ(skillSwapPending, 0);
    EXPECT_EQ(skillOrder[0].index, 6);
    EXPECT_EQ(skillOrder[1].index, 2);
    EXPECT_EQ(skillOrder[2].index, 4);
    EXPECT_EQ(skillOrder[3].used, 0);

    sent().clear();
    rebirthOn = 0;
    // A negative index ends the list; the skills after it are not read.
    line("CS", {"4|1|Smith|3|3|1|1|1|1|1|9|-1|1|x|1|1|1|1|1|1|1|1|7|1|Late|3|3|1|1|1|1|1|1"});
    EXPECT_EQ(sent(), (std::vector<std::string>{intMessage("IR", 4)}));
    EXPECT_EQ(skillTable[7].name[0], '\0');

    // The recipes keep the rebirth flag they came with; a short list leaves
    // the rest empty; a skill outside 0-14 is dropped.
    rebirthOn = 1;
    line("IR", {4, "1|2|3|Blade|Text|6|7|100|Ore|2|-1||0|-1||0|-1||0|-1||0"});
    EXPECT_EQ(skillTable[4].recipeRebirth, 1);
    EXPECT_EQ(skillTable[4].recipes[0].valueR1, 1);
    EXPECT_STREQ(skillTable[4].recipes[0].name, "Blade");
    EXPECT_EQ(skillTable[4].recipes[0].ingredients[0].id, 100);
    EXPECT_STREQ(skillTable[4].recipes[0].ingredients[0].name, "Ore");
    EXPECT_EQ(skillTable[4].recipes[0].ingredients[0].amount, 2);
    EXPECT_EQ(skillTable[4].recipes[1].valueR1, -1);
    // Texts are stored only when they fit.
    line("IR", {4, "1|2|3|" + std::string(29, 'b') + "|" + std::string(57, 't') + "|6|7|100|" + std::string(29, 'o')});
    EXPECT_STREQ(skillTable[4].recipes[0].name, "Blade");
    EXPECT_STREQ(skillTable[4].recipes[0].text, "Text");
    EXPECT_STREQ(skillTable[4].recipes[0].ingredients[0].name, "Ore");
    SKILL_DATA before = skillTable[14];
    line("IR", {15, "1|2|3|Blade"});
    line("IR", {-1, "1|2|3|Blade"});
    line("CT", {15, "Cut|t|1|1|1|1"});
    EXPECT_EQ(std::memcmp(&before, &skillTable[14], sizeof before), 0);
}

TEST_F(ItemHandlers, SkillResultsByKindOutsideBattle)
{
    struct Case {
        int success, kind;
        std::vector<std::string> calls;
    } cases[] = {
        {1, 1, {"craft 1 r|1"}},
        {0, 2, {"itemSkill 0 r|1"}},
        {1, 3, {"targetSkill 1 r|1"}},
        {1, 4, {"gather 1 r|1"}},
        {1, 5, {}},
        {1, 0, {}},
        {1, -1, {}},
    };
    for (const Case& c : cases) {
        calls().clear();
        line("TU", {c.success, c.kind, "r|1"});
        EXPECT_EQ(calls(), c.calls) << c.kind;
    }
    calls().clear();
    inBattle = 1;
    for (int kind = 1; kind <= 4; kind++)
        line("TU", {1, kind, "r|1"});
    EXPECT_TRUE(calls().empty());
}

TEST_F(ItemHandlers, TargetListsGoUpUnchangedOutsideBattleEvenWhileLoggingOut)
{
    const char* names[] = {"GFL", "GPD", "GFLI", "GPDI"};
    loggingOut = 1;
    for (const char* n : names)
        line(n, {"Ann|1|\xb0\xa1|2"});
    std::vector<std::string> want;
    for (const char* n : names)
        want.push_back(std::string(n) + " 0 Ann|1|\xb0\xa1|2");
    EXPECT_EQ(calls(), want);
    calls().clear();
    inBattle = 1;
    for (const char* n : names)
        line(n, {"Ann|1"});
    EXPECT_TRUE(calls().empty());
}

TEST_F(ItemHandlers, FailedSkillWritesOneChatLine)
{
    initChatLog();
    int pos = chatLogPos;
    line("PS", {1, 2, 3, 4});
    EXPECT_EQ(chatLogPos, pos);
    loggingOut = 1;   // no log-out check
    line("PS", {0, 2, 3, 4});
    ASSERT_NE(chatLogPos, pos);
    const CHAT_LINE& l = chatLog[pos];
    EXPECT_STREQ(l.text, "\xbd\xc7\xc6\xd0\xc7\xdf\xbd\xc0\xb4\xcf\xb4\xd9! ");   // 실패했습니다!
    EXPECT_EQ(l.color, 4);
    EXPECT_EQ(l.size, 3);
}

TEST_F(ItemHandlers, PetSlotsZeroToFourRebuildTheOrderAndTellTheList)
{
    line("KP", {1, maskOf({1, 22}) + "|100|Rex"});
    line("KP2", {1, maskOf({16}) + "|7"});
    EXPECT_EQ(calls(), (std::vector<std::string>{"pets", "pets"}));
    EXPECT_EQ(petCount, 1);
    EXPECT_EQ(petOrder[1].used, 1);
    EXPECT_EQ(petOrder[1].index, 1);
    EXPECT_EQ(petOrder[1].key, 7);
    EXPECT_STREQ(petTable[1].name, "Rex");

    // Slots outside 0-4 change nothing and tell no one.
    calls().clear();
    PET_DATA before[PET_SLOT_COUNT];
    std::memcpy(before, petTable, sizeof before);
    for (int slot : {5, -1, 1000}) {
        line("KP", {slot, "1|100|2"});
        line("KP2", {slot, "1|1"});
        line("PT", {slot, "0|1|Bite|t|1|1|1|1"});
    }
    // "PT" for a pet not in use changes nothing.
    line("PT", {3, "0|1|Bite|t|1|1|1|1"});
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(std::memcmp(before, petTable, sizeof before), 0);

    // A pet in use: technique indexes outside 0-9 are dropped, the order is
    // built from the techniques' keys; mask 0 empties the slot.
    line("PT", {1, "10|1|Bad|t|1|1|1|1|2|5|Bite|Bites|50|6|7|3"});
    EXPECT_EQ(petTable[1].techs[2].used, 1);
    EXPECT_STREQ(petTable[1].techs[2].name, "Bite");
    EXPECT_EQ(petTable[1].techs[2].valueT5, 50);
    EXPECT_EQ(petTable[1].techOrder[2].used, 1);
    EXPECT_EQ(petTable[1].techOrder[2].key, 3);
    for (int t : {0, 1, 3, 9})
        EXPECT_EQ(petTable[1].techs[t].used, 0) << t;
    calls().clear();
    line("KP", {1, "0"});
    EXPECT_EQ(calls(), std::vector<std::string>{"pets"});
    EXPECT_EQ(petCount, 0);
    EXPECT_EQ(petOrder[1].used, 0);
}

TEST_F(ItemHandlers, TitlesStoredAndSortedWithLongNamesCutWhole)
{
    std::string titles;
    for (int i = 0; i < TITLE_COUNT; i++) {
        // A two-byte character across byte 35 is left out whole.
        std::string name = i == 0 ? std::string(34, 't') + "\xb0\xa1" : "T" + std::to_string(i);
        int id = i < 3 ? 30 - 10 * i : -1;
        titles += (i ? "|" : "") + name + "|" + std::to_string(id) + "|" + std::to_string(i);
    }
    line("TITLE", {titles});
    EXPECT_EQ(std::strlen(titleTable[0].name), 34u);
    EXPECT_EQ(titleTable[3].id, -1);
    EXPECT_EQ(titleTable[3].value, -1);
    EXPECT_EQ(titleSorted[0].id, 10);
    EXPECT_EQ(titleSorted[2].id, 30);
    EXPECT_EQ(titleSorted[3].id, -1);
}

TEST_F(ItemHandlers, LoggingOutLeavesEveryRecord)
{
    line("IA", {bag()});
    line("KP", {0, "1|100"});
    line("TITLE", {"T|5|1"});
    line("CS", {"0|1|Smith|3|3|1|1|1|0|1|9"});
    calls().clear();
    std::vector<uint8_t> items(sizeof itemTable), pets(sizeof petTable), skills(sizeof skillTable),
        titles(sizeof titleTable);
    std::memcpy(items.data(), itemTable, items.size());
    std::memcpy(pets.data(), petTable, pets.size());
    std::memcpy(skills.data(), skillTable, skills.size());
    std::memcpy(titles.data(), titleTable, titles.size());

    loggingOut = 1;
    line("IA", {"0"});
    line("I", {"8|" + item("")});
    line("SI", {2, 9});
    line("KP", {0, "0"});
    line("KP2", {0, "0"});
    line("PT", {0, "0|1|Bite|t|1|1|1|1"});
    line("CS", {"0|1|Cook|3|3|1|1|1|1|1|9"});
    line("CT", {0, "Cut|t|1|1|1|1"});
    line("IR", {0, "1|2|3|Blade"});
    line("TITLE", {"U|6|1"});
    line("TU", {1, 1, "r"});
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(std::memcmp(items.data(), itemTable, items.size()), 0);
    EXPECT_EQ(std::memcmp(pets.data(), petTable, pets.size()), 0);
    EXPECT_EQ(std::memcmp(skills.data(), skillTable, skills.size()), 0);
    EXPECT_EQ(std::memcmp(titles.data(), titleTable, titles.size()), 0);
}

TEST_F(ItemHandlers, ADroppedSlotIsLoggedOnce)
{
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; i++) {
        line("I", {"30|" + item("Bad")});
        line("KP", {7, "1|1"});
    }
    std::string err = testing::internal::GetCapturedStderr();
    auto count = [&err](const std::string& what) {
        size_t n = 0;
        for (size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(count("item slot 30"), 1u) << err;
    EXPECT_EQ(count("pet slot 7"), 1u) << err;
}

}   // namespace
