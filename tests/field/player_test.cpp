#include <gtest/gtest.h>

#include <string>

#include "core/proc.h"
#include "core/status.h"
#include "draw_fixture.h"
#include "net/handlers_map.h"
#include "net/handlers_objects.h"
#include "net/net.h"
#include "net/rpc.h"
#include "ui/winhooks.h"

namespace {

class PlayerTest : public DrawTest {
protected:
    static constexpr int LOOK = 41000, LOOK_BMP = 1050, LOOK2 = 41001, LOOK2_BMP = 1051;
    void SetUp() override
    {
        DrawTest::SetUp();
        graphic(LOOK, LOOK_BMP, 48, 80, -24, -72);
        graphic(LOOK2, LOOK2_BMP, 48, 80, -24, -72);
        enter(1, 100, 100, 12, 12);
        playerStatus.objectId = 100;   // "1C" in base 62
        fieldDataWait = FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS;
    }
    void TearDown() override
    {
        freeRpcBuffers();
        DrawTest::TearDown();
    }
    // A character entry of "C" for id with cell, direction and graphic.
    static std::string chara(const std::string& id, const std::string& x, const std::string& y,
                             const std::string& dir, const std::string& graphic)
    {
        return "1|" + id + "|" + x + "|" + y + "|" + dir + "|" + graphic + "|5|0|Arin|t1|1|0|0|x|0";
    }
    static int sent;
    static int countSend(int, const char*, int)
    {
        sent++;
        return 0;
    }
};
int PlayerTest::sent = 0;

TEST_F(PlayerTest, TheOwnEntryOfCMakesTheCharacterOnceAndEndsTheObjectWait)
{
    ASSERT_EQ(pPlayerChara, nullptr);
    recvC(0, chara("1C", "20", "30", "3", std::to_string(LOOK)).c_str());
    ASSERT_NE(pPlayerChara, nullptr);
    EXPECT_EQ(getPlayerChara(), pPlayerChara);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP);
    EXPECT_EQ(pPlayerChara->animNo, LOOK);
    EXPECT_EQ(pPlayerChara->dir, 3);
    EXPECT_EQ(pPlayerChara->gx, 20);
    EXPECT_EQ(pPlayerChara->my, 30 * 64);
    EXPECT_EQ(pPlayerChara->flags & 0xB4u, 0xB4u);
    EXPECT_EQ(pPlayerChara->dispPrio, MAP_PRIO_STANDING);
    EXPECT_EQ(playerStatus.graphicNo, LOOK);
    // The view follows the player's cell (12, 12): the entry's cell is not a move.
    EXPECT_EQ(viewX1, 0);
    EXPECT_EQ(viewX2, 33);

    // With a task only the graphic changes, the stored direction kept.
    ACTION* task = pPlayerChara;
    fieldDataWait = FIELD_WAIT_MAP;
    recvC(0, chara("1C", "40", "40", "6", std::to_string(LOOK2)).c_str());
    EXPECT_EQ(pPlayerChara, task);
    EXPECT_EQ(task->animNo, LOOK2);
    EXPECT_EQ(task->dir, 3);
    EXPECT_EQ(task->gx, 20);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP);
}

TEST_F(PlayerTest, BadOrForeignEntriesAreDropped)
{
    const std::string look = std::to_string(LOOK);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"another character", chara("1D", "20", "30", "3", look)},
        {"no id", chara("", "20", "30", "3", look)},
        {"id with a stray letter", chara("1C!", "20", "30", "3", look)},
        {"x outside the map", chara("1C", "100", "30", "3", look)},
        {"negative y", chara("1C", "20", "-1", "3", look)},
        {"x not a number", chara("1C", "2x", "30", "3", look)},
        {"empty x", chara("1C", "", "30", "3", look)},
        {"direction 8", chara("1C", "20", "30", "8", look)},
        {"negative graphic", chara("1C", "20", "30", "3", "-4")},
        {"huge graphic", chara("1C", "20", "30", "3", "99999999999")},
        {"ten fields only (an item)", "1C|20|30|" + look + "|0|name|0"},
        {"a gold pile", "1C|20|30|500"},
        {"an entry too long", chara("1C", "20", "30", "3", look) + std::string(5000, 'a')},
    };
    for (const Case& c : cases) {
        recvC(0, c.text.c_str());
        EXPECT_EQ(pPlayerChara, nullptr) << c.what;
        EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS) << c.what;
    }
    // A bad entry does not stop the list: the own entry after it counts.
    recvC(0, (chara("1C", "999", "30", "3", look) + "\t1D|5|5|0\t" + chara("1C", "21", "31", "2", look)).c_str());
    ASSERT_NE(pPlayerChara, nullptr);
    EXPECT_EQ(pPlayerChara->gx, 21);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP);
}

TEST_F(PlayerTest, CIsIgnoredWhileLeavingTheGameOrInBattle)
{
    const std::string entry = chara("1C", "20", "30", "3", std::to_string(LOOK));
    for (int which = 0; which < 2; which++) {
        loggingOut = which == 0;
        inBattle = which == 1;
        recvC(0, entry.c_str());
        EXPECT_EQ(pPlayerChara, nullptr) << which;
    }
}

TEST_F(PlayerTest, XydMovesTheOwnCharacterAndItsView)
{
    setPlayerChara(LOOK, 12, 12, 0);
    recvXYD(0, 60, 70, 5);
    EXPECT_EQ(playerGridX, 60);
    EXPECT_EQ(playerGridY, 70);
    EXPECT_EQ(pPlayerChara->gx, 60);
    EXPECT_EQ(pPlayerChara->destGy, 70);
    EXPECT_FLOAT_EQ(pPlayerChara->mx, 60 * 64);
    EXPECT_EQ(pPlayerChara->dir, 5);
    EXPECT_EQ(playerStatus.direction, 5);
    EXPECT_EQ(viewX1, 30);
    EXPECT_EQ(viewY1, 50);
    EXPECT_EQ(lastDrawnCellX, -1);

    struct Bad {
        int x, y, dir;
    };
    for (Bad b : {Bad{100, 5, 0}, Bad{5, -1, 0}, Bad{5, 5, 8}, Bad{5, 5, -1}}) {
        recvXYD(0, b.x, b.y, b.dir);
        EXPECT_EQ(playerGridX, 60) << b.x << "," << b.y << "," << b.dir;
        EXPECT_EQ(pPlayerChara->dir, 5);
    }
}

TEST_F(PlayerTest, TheTaskDrawsItsStillPictureAtThePlayersPlaceInFront)
{
    setPlayerChara(LOOK, 12, 12, 0);
    resetDrawLists();
    runAction();
    ASSERT_EQ(mapDrawCount, 1);
    const MAP_DRAW& r = mapDrawList[0];
    EXPECT_EQ(r.bitmap, LOOK_BMP);
    EXPECT_FLOAT_EQ(r.mapX, 12 * 64);
    EXPECT_EQ(r.screenX, 320);
    EXPECT_EQ(r.screenY, 240);
    EXPECT_EQ(r.front, 1);
    lastDrawnCellX = lastDrawnCellY = 12;   // the view as it stands
    drawFieldMap(1);
    ASSERT_EQ(entriesOf(LOOK_BMP).size(), 1u);
    EXPECT_EQ(dispList[entriesOf(LOOK_BMP)[0]].x, 320 - 24);

    // Carried: nothing is drawn.
    playerStatus.stateFlags = PLAYER_CARRIED;
    resetDrawLists();
    runAction();
    EXPECT_EQ(mapDrawCount, 0);
}

TEST_F(PlayerTest, DeletingWithdrawsAPoseOnceAndRebuildingKeepsTheLook)
{
    ASSERT_EQ(initRpc(countSend, RPC_WORK_SIZE, 0), 0);
    setPlayerChara(LOOK, 12, 12, 4);
    playerStatus.nameFlags = PLAYER_LEADER | PLAYER_IN_PARTY;
    sendPlayerState(9);
    EXPECT_EQ(getPlayerState(), 9);
    sent = 0;
    deletePlayerChara();
    EXPECT_EQ(pPlayerChara, nullptr);
    EXPECT_EQ(playerStatus.nameFlags, PLAYER_IN_PARTY);
    EXPECT_EQ(getPlayerState(), 0);
    EXPECT_EQ(sent, 1);
    deletePlayerChara();
    EXPECT_EQ(sent, 1);

    setPlayerGrid(30, 40);
    rebuildPlayerChara();
    ASSERT_NE(pPlayerChara, nullptr);
    EXPECT_EQ(pPlayerChara->animNo, LOOK);
    EXPECT_EQ(pPlayerChara->dir, 4);
    EXPECT_EQ(pPlayerChara->gx, 30);
    EXPECT_EQ(pPlayerChara->gy, 40);
}

} // namespace
