/*
 * Checks the pet detail panels by counting the pictures they put into the frame's draw queue.
 * Stored, traded and own pets are read from three separate tables, and a record that is not in use
 * or an index outside its table draws nothing. The panels share the one task in petPanelState,
 * which is created by the first panel that really draws.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/records.h"
#include "core/storage.h"
#include "core/tradedata.h"
#include "item_fixture.h"
#include "windows/character/petpanel.h"

namespace {

class PetPanelTest : public ItemTest {
protected:
    static int countOf(int graphic) { return (int)queued(graphic).size(); }
    static std::vector<int> xsOf(int graphic)
    {
        std::vector<int> out;
        for (const DISP_ENTRY& e : queued(graphic))
            out.push_back(e.x);
        return out;
    }
};

// Bar row 0: left cap 243151, middle 243152, right cap 243153, single 243154.
TEST_F(PetPanelTest, BarsDrawValueOverTenPiecesHeldToThePanel)
{
    // The piece count is the value divided by ten, rounded down. 19 gives one piece, drawn as the
    // single picture; 20 gives the two caps alone; 100 gives two caps and eight middles. The
    // largest value stops at 13 pieces, the caps and eleven middles.
    struct Case {
        int value;
        int left, middle, right, single;
    } cases[] = {
        {9, 0, 0, 0, 0},  {-50, 0, 0, 0, 0}, {10, 0, 0, 0, 1},          {19, 0, 0, 0, 1},
        {20, 1, 0, 1, 0}, {100, 1, 8, 1, 0}, {2000000000, 1, 11, 1, 0},
    };
    storageView.bankPets[2].used = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        storageView.bankPets[2].bars = {c.value, 0, 0, 0};
        // Starts an empty draw queue, since the counts would otherwise add up from case to case.
        newFrame();
        showStoredPetDetail(413, 0, 2);
        EXPECT_EQ(countOf(243151), c.left);
        EXPECT_EQ(countOf(243152), c.middle);
        EXPECT_EQ(countOf(243153), c.right);
        EXPECT_EQ(countOf(243154), c.single);
        EXPECT_EQ(countOf(244373), 1);
    }
    // 20: the caps side by side, 6 pixels apart from x + 149.
    storageView.bankPets[2].bars = {20, 0, 0, 0};
    newFrame();
    showStoredPetDetail(0, 0, 2);
    EXPECT_EQ(xsOf(243151), std::vector<int>{149});
    EXPECT_EQ(xsOf(243153), std::vector<int>{155});
}

TEST_F(PetPanelTest, ThePanelsReadTheirRecordsAndShareOneTask)
{
    newFrame();
    // Each call fails on its record or its index, and none of them may create the shared task as a
    // side effect.
    showStoredPetDetail(0, 0, 1);   // not in use
    showTradePetDetail(0, 0, 1, 0);
    showPetDetail(0, 0, 0);
    showStoredPetDetail(0, 0, 5);   // outside the table
    showTradePetDetail(0, 0, 2, 0);
    showPetDetail(0, 0, -1);
    EXPECT_EQ(countOf(244373), 0);
    EXPECT_EQ(petPanelState.petPanelTask, nullptr);

    petTable[3].used = 1;
    tradeData.tradePets[0][4].used = 1;
    storageView.bankPets[0].used = 1;
    std::strcpy(storageView.bankPets[0].techs[1].name, "Bite");
    newFrame();
    showStoredPetDetail(0, 0, 0);
    // The pointer is kept from the first panel so that the two later ones can be shown to reuse
    // it.
    ACTION* task = petPanelState.petPanelTask;
    ASSERT_NE(task, nullptr);
    showPetDetail(413, 0, 3);
    showTradePetDetail(0, 0, 0, 4);
    EXPECT_EQ(petPanelState.petPanelTask, task) << "one task for every panel";
    EXPECT_EQ(countOf(244373), 3);
    EXPECT_EQ(countOf(243100), 30) << "ten technique rows each, with or without a name";
}

}   // namespace
