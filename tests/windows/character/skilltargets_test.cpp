/*
 * Follows the choice of a skill's target from the server's answer to the packet sent. A GFL answer
 * fills window 45 with the player, his party and the names the server lists; a pick there either
 * sends TU at once or asks with GPD for that person's entries, which a second window then offers
 * before TU goes out. The skill in use, the party, the pets and the target lists are shared
 * globals, so useSkill has to run before an answer is fed in, and closeAll puts the state back
 * between cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chardata.h"
#include "net/handlers_items.h"
#include "ui/dialogs.h"
#include "windows/character/petlist.h"
#include "windows/character/skilltargets.h"
#include "work_fixture.h"

namespace {

// Two different numbers, so a TU line with skill and row exchanged would not match.
constexpr int SKILL = 3, ROW = 2;
// The kind decides the path: DISGUISE leaves out the player and never asks for entries, TRANSFORM
// asks unless the pick has flag 3, and the other two ask even for the player himself.
constexpr int DISGUISE = 221, TRANSFORM = 222, FIRST_AID = 223, TREATMENT = 224;
// 변장할 대상이 없습니다!
const std::string kNoTarget = "\xba\xaf\xc0\xe5\xc7\xd2 \xb4\xeb\xbb\xf3\xc0\xcc \xbe\xf8\xbd\xc0\xb4\xcf\xb4\xd9! ";

// The flag tells where a row comes from: 0 the player, 1 his party, 2 a name the server sent with
// 0, 3 one it sent with 3. The defaulted comparison lets whole lists be compared at once.
struct Row {
    std::string name;
    int flag;
    bool operator==(const Row&) const = default;
};

class SkillTargetsTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        std::strcpy(playerStatus.name, "Hero");
        // A party member with this object id is the player himself and must not appear twice in
        // the list.
        playerStatus.objectId = 7;
    }

    void TearDown() override
    {
        // addMember gathers the characters it makes in tasks; they are deleted here, before the
        // base fixture takes its world down.
        for (ACTION* t : tasks)
            deleteAction(t);
        WorkTest::TearDown();
    }

    static void useSkill(int kindCode)
    {
        giveSkill(SKILL, kindCode, ROW, 0);
        skillUse.targetSkill = SKILL;
        skillUse.workAbilityRow = ROW;
    }

    // A party member with the field character named name (none for null).
    void addMember(int slot, int objectId, const char* name)
    {
        PARTY_DATA& m = partyTable[slot];
        m.used = 1;
        m.objectId = objectId;
        // The task stays null when no name is given. Such a member is still listed, with an empty
        // name.
        m.task = nullptr;
        if (!name)
            return;
        ACTION* t = GetAction(1, 0);
        ASSERT_NE(t, nullptr);
        std::strcpy(t->charaText + CHARA_NAME, name);
        m.task = t;
        tasks.push_back(t);
    }

    // The rows window 45 was handed.
    static std::vector<Row> listed()
    {
        std::vector<Row> out;
        const SKILL_TARGETS& t = skillTargets;
        for (int i = 0; i < listSelect2Window.list2Count; i++) {
            out.push_back({listSelect2Window.list2Texts[i], t.skillTargetFlags[(size_t)i]});
            // The colour is checked along with the row, since it follows from the flag: 5 for the
            // player, 1 for the party, 0 for the rest.
            int flag = t.skillTargetFlags[(size_t)i];
            EXPECT_EQ(listSelect2Window.list2Colors[i], flag == 0 ? 5 : flag == 1 ? 1 : 0) << i;
        }
        return out;
    }

    // Every window closed as the game closes them, the counters afresh.
    static void closeAll()
    {
        // The packets and sounds are drained last, after the tick, so that whatever the closing
        // itself causes is not counted for the next case.
        closeAllWindows();
        resetSkillSessions();
        tick(1);
        sent();
        heardAll();
    }

    // Gives null when the answer opens no window, as for a disguise with nobody to choose.
    static WINDOW* list(const char* text)
    {
        recvGFL(0, text);
        return waitOpen(WINDOW_LIST_SELECT_2);
    }

    std::vector<ACTION*> tasks;
};

TEST_F(SkillTargetsTest, TheListHoldsThePlayerHisPartyAndTheServersPairsByTheSkill)
{
    std::string twelve;
    for (int k = 0; k < 12; k++)
        twelve += "T" + std::to_string(k) + "|0|";
    // a and eight two-byte characters: the eighth does not fit the 16 bytes.
    std::string two = "a";
    for (int k = 0; k < 8; k++)
        two += "\xb0\xa1";
    // One byte for the a and two for each of seven characters; a sixteenth byte would be the first
    // half of the eighth.
    std::string cut = two.substr(0, 15);
    // The player takes one of the ten rows, so only T0 to T8 of the twelve names find room.
    std::vector<Row> tenRows{{"Hero", 0}};
    for (int k = 0; k < 9; k++)
        tenRows.push_back({"T" + std::to_string(k), 2});
    // In the disguise case C's flag 1 ends the reading, so D is lost although its own flag is 0. A
    // name without a closing separator, such as the B of "A|0|B", is dropped.
    struct Case {
        const char* what;
        int kindCode;
        bool party;
        std::string text;
        std::vector<Row> rows;
    } cases[] = {
        {"first aid, nobody listed", FIRST_AID, false, "", {{"Hero", 0}}},
        {"disguise, nobody listed", DISGUISE, false, "", {}},
        {"disguise stops at flag 1", DISGUISE, false, "A|0|B|0|C|1|D|0|", {{"A", 2}, {"B", 2}}},
        {"transform", TRANSFORM, false, "A|0|M|3|", {{"Hero", 0}, {"A", 2}, {"M", 3}}},
        {"twelve pairs, ten rows", TREATMENT, false, twelve, tenRows},
        {"a last name with no separator", FIRST_AID, false, "A|0|B", {{"Hero", 0}, {"A", 2}}},
        {"the party, the player left out", FIRST_AID, true, "", {{"Hero", 0}, {"Ann", 1}, {"Bea", 1}, {"", 1}}},
        {"a long name cut on a character", TREATMENT, false, two + "|0|", {{"Hero", 0}, {cut, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the party loses no character, because tasks still holds the pointers for
        // TearDown.
        for (PARTY_DATA& m : partyTable)
            m = {};
        if (c.party) {
            addMember(0, 8, "Ann");
            // Slot 1 carries the player's own object id and is left out, slot 3 is an unused gap
            // to be passed over, and slot 4 has no field character.
            addMember(1, 7, "Hero");
            addMember(2, 9, "Bea");
            addMember(4, 10, nullptr);
        }
        useSkill(c.kindCode);
        int chatLines = chatLineCount;
        WINDOW* w = list(c.text.c_str());
        if (c.rows.empty()) {
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(chatLineCount, chatLines + 1);
            EXPECT_EQ(lastChat().text, kNoTarget);
            EXPECT_EQ(heardAll(), std::vector<int>{51});
        } else {
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(listed(), c.rows);
            EXPECT_EQ(skillTargets.skillTargetCount, (int)c.rows.size());
        }
        closeAll();
    }
}

TEST_F(SkillTargetsTest, TheFirstPickInTheListSendsTheTargetOrAsksForItsEntries)
{
    // A disguise list starts with the first name sent, so its row 1 is B, while the other lists
    // start with the player and row 1 is A. In rebirth the skill number goes out raised by 100,
    // here 103.
    struct Case {
        const char* what;
        int kindCode;
        bool rebirth;
        int row;
        std::string sent, picked;
    } cases[] = {
        {"disguise never asks", DISGUISE, false, 1, line("TU", {SKILL, ROW, 1}, ""), "B"},
        {"disguise in rebirth", DISGUISE, true, 0, line("TU", {SKILL + 100, ROW, 0}, ""), "A"},
        {"transform on a monster", TRANSFORM, false, 2, line("TU", {SKILL, ROW, 2}, ""), "M"},
        {"transform on a player", TRANSFORM, false, 1, line("GPD", {1}), ""},
        {"first aid on oneself", FIRST_AID, false, 0, line("GPD", {0}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSkill(c.kindCode);
        rebirthOn = c.rebirth ? 1 : 0;
        // Emptied first, so that an empty name after a GPD pick proves that the target is not
        // settled yet.
        skillTargets.skillTargetName = {};
        WINDOW* w = list(c.kindCode == DISGUISE ? "A|0|B|0|" : "A|0|M|3|");
        ASSERT_NE(w, nullptr);
        sent();
        press(w, LS_ROW_AREA + c.row);
        EXPECT_EQ(sent(), std::vector<std::string>{c.sent});
        EXPECT_EQ(skillTargets.skillTargetName.data(), c.picked);
        if (c.picked.empty()) {
            EXPECT_EQ(skillTargets.skillTargetChoice, c.row);
        }
        // The list stays for the answer; a second pick sends nothing.
        EXPECT_TRUE(isOpen(WINDOW_LIST_SELECT_2));
        press(w, LS_ROW_AREA + c.row);
        EXPECT_TRUE(sent().empty());
        // Calling the handler directly shows that the refusal of a second pick does not depend on
        // the window.
        EXPECT_EQ(onSkillTargetListChoice(c.row, nullptr), 0);
        EXPECT_TRUE(sent().empty());
        rebirthOn = 0;
        closeAll();
    }
}

// The index is what TU carries as its last number. It is kept apart from the place in the list,
// because the two can differ.
struct Entry {
    std::string name;
    int level, health, lp, maxLp, fp, maxFp, kind, index;
    bool operator==(const Entry&) const = default;
};

TEST_F(SkillTargetsTest, TheEntriesComeFromTheAnswerOrForThePlayerFromHisOwnPets)
{
    // Level and health are derived from the slot, so each expected entry can be traced to its pet:
    // slot 3 gives level 13 and health 3.
    auto pet = [](int slot, const char* name, const char* nick, int state) {
        PET_DATA& p = petTable[slot];
        p = {};
        p.used = 1;
        p.state = (int16_t)state;
        p.level = 10 + slot;
        p.lp = 50;
        p.maxLp = 60;
        p.fp = 20;
        p.maxFp = 30;
        p.health = slot;
        std::strcpy(p.name, name);
        std::strcpy(p.nickname, nick);
    };
    // Slot 2 is in the field and must be missing from the entries, and the pet in slot 3 must
    // appear under its nickname.
    pet(0, "Wolf", "", PET_STANDBY);
    pet(2, "Bird", "", PET_FIELD);
    pet(3, "Cat", "Kit", PET_REST);
    playerStatus.level = 30;
    playerStatus.injuryLevel = 4;
    playerStatus.lp = 70;
    playerStatus.maxLp = 80;
    playerStatus.fp = 40;
    playerStatus.maxFp = 90;
    // Each group holds name, level, health, LP, maximum LP, FP and maximum FP. The last one breaks
    // off after the level, and its five missing numbers are expected as -1.
    const std::string four = "Ann|5|0|10|11|12|13|P1|1|1|2|3|4|5|P2|2|0|0|0|0|0|P3|3|";
    std::string seven;
    for (int g = 0; g < 7; g++)
        seven += "G" + std::to_string(g) + "|1|2|3|4|5|6|";
    const Entry hero{"Hero", 30, 4, 70, 80, 40, 90, 0, 0};
    // A pet's kind is its owner's plus 4, so the player's pets have 4, a party member's 5 and a
    // listed player's 6. The index counts the pets listed, not their slots: Kit from slot 3 gets
    // 2.
    const Entry wolf{"Wolf", 10, 0, 50, 60, 20, 30, 4, 1};
    const Entry kit{"Kit", 13, 3, 50, 60, 20, 30, 4, 2};
    struct Case {
        const char* what;
        int kindCode;
        int row;   // 0 the player, 1 Ann of his party, 2 a listed player
        std::string answer;
        std::vector<Entry> entries;
    } cases[] = {
        {"a party member and his pets",
         FIRST_AID,
         1,
         four,
         {{"Ann", 5, 0, 10, 11, 12, 13, 1, 0},
          {"P1", 1, 1, 2, 3, 4, 5, 5, 1},
          {"P2", 2, 0, 0, 0, 0, 0, 5, 2},
          {"P3", 3, -1, -1, -1, -1, -1, 5, 3}}},
        {"transform skips the member himself",
         TRANSFORM,
         1,
         four,
         {{"P1", 1, 1, 2, 3, 4, 5, 5, 1}, {"P2", 2, 0, 0, 0, 0, 0, 5, 2}, {"P3", 3, -1, -1, -1, -1, -1, 5, 3}}},
        {"six groups at most",
         TREATMENT,
         2,
         seven,
         {{"G0", 1, 2, 3, 4, 5, 6, 2, 0},
          {"G1", 1, 2, 3, 4, 5, 6, 6, 1},
          {"G2", 1, 2, 3, 4, 5, 6, 6, 2},
          {"G3", 1, 2, 3, 4, 5, 6, 6, 3},
          {"G4", 1, 2, 3, 4, 5, 6, 6, 4},
          {"G5", 1, 2, 3, 4, 5, 6, 6, 5}}},
        {"the player and the pets not in the field", TREATMENT, 0, four, {hero, wolf, kit}},
        {"transform on oneself: the pets only", TRANSFORM, 0, four, {wolf, kit}},
    };
    for (PARTY_DATA& m : partyTable)
        m = {};
    // With Ann in the party and Bob in each answer, rows 0, 1 and 2 are the player, Ann and Bob in
    // every case.
    addMember(0, 8, "Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useSkill(c.kindCode);
        WINDOW* l = list("Bob|0|");
        ASSERT_NE(l, nullptr);
        sent();
        press(l, LS_ROW_AREA + c.row);
        ASSERT_EQ(sent(), std::vector<std::string>{line("GPD", {c.row})});
        // The answer is fed in for the player's own row too, but there the entries expected are
        // his own and those of his pets, not the ones in the text.
        recvGPD(0, c.answer.c_str());
        WINDOW* d = waitOpen(WINDOW_CHAR_SELECT_LIST);
        ASSERT_NE(d, nullptr);
        std::vector<Entry> got;
        for (int i = 0; i < skillTargets.skillTargetDetailCount; i++) {
            const SKILL_TARGET& e = skillTargets.skillTargetDetail[(size_t)i];
            got.push_back({e.name, e.level, e.health, e.lp, e.maxLp, e.fp, e.maxFp, e.kind, e.targetIndex});
            const CHAR_SEL_ROW& r = charSelectWindow.charSelRows[i];
            EXPECT_STREQ(r.name, e.name);
            EXPECT_EQ(r.nameColor, e.kind == 0 ? 5 : e.kind == 1 ? 1 : 0);
        }
        EXPECT_EQ(got, c.entries);
        EXPECT_EQ(charSelectWindow.charSelCount, (int)c.entries.size());

        // The last entry is the target; the back button asks for the list again.
        sent();
        // In the transform case on Ann the last entry stands at place 2 but has index 3, and it is
        // the 3 that must be sent.
        press(d, CSEL_AREA + (int)c.entries.size() - 1);
        EXPECT_EQ(sent(), std::vector<std::string>{line("TU", {SKILL, ROW, c.entries.back().index}, "")});
        EXPECT_EQ(skillTargets.skillTargetName.data(), c.entries.back().name);
        closeAll();
    }
    // The back button asks for the list again.
    useSkill(FIRST_AID);
    press(list("Bob|0|"), LS_ROW_AREA + 1);
    recvGPD(0, four.c_str());
    WINDOW* d = waitOpen(WINDOW_CHAR_SELECT_LIST);
    ASSERT_NE(d, nullptr);
    sent();
    press(d, CSEL_SECOND);
    EXPECT_EQ(sent(), std::vector<std::string>{line("GFL", {SKILL})});
    closeAll();

    // An answer nobody asked for opens nothing.
    skillTargets.skillTargetChoice = 12;
    recvGPD(0, four.c_str());
    tick(20);
    EXPECT_FALSE(isOpen(WINDOW_CHAR_SELECT_LIST));
}

}   // namespace
