/*
 * Follows the player's own character through server messages and local actions. recvC makes the
 * task behind pPlayerChara, recvXYD moves it, and the set functions write to playerStatus as well
 * as to the task. playerStatus outlives the task, which is why a deleted character can be rebuilt
 * with its look, direction and names. Tests that expect traffic first call initRpc with a counting
 * send function and then compare the number of sends.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "draw_fixture.h"
#include "field/handlers.h"
#include "net/net.h"
#include "net/rpc.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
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
        // The map is 100 by 100 cells with the player on 12,12, so 99 is the last valid coordinate
        // and the value 100 in later cases is just outside.
        enter(1, 100, 100, 12, 12);
        playerStatus.objectId = 100;   // "1C" in base 62
        // Both wait bits are set so that a test can tell which one a message ends: an accepted own
        // entry clears the object bit and leaves the map bit alone.
        fieldDataWait = FIELD_WAIT_MAP | FIELD_WAIT_OBJECTS;
    }
    void TearDown() override
    {
        freeRpcBuffers();
        DrawTest::TearDown();
    }
    // A character entry of "C" for id with cell, direction and graphic.
    static std::string chara(const std::string& id, const std::string& x, const std::string& y, const std::string& dir,
                             const std::string& graphic)
    {
        // A character entry has fifteen fields and begins with its type, before the id. The item
        // and gold entries used later have fewer fields and begin with the id.
        return "1|" + id + "|" + x + "|" + y + "|" + dir + "|" + graphic + "|5|0|Arin|t1|1|0|0|x|0";
    }
    // The counter is static because countSend is handed to initRpc as a plain function and has no
    // test object to work on. Tests set it to 0 just before the action they measure.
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
    EXPECT_EQ(uiHooks.getPlayerChara(), pPlayerChara);
    EXPECT_EQ(fieldDataWait, FIELD_WAIT_MAP);
    EXPECT_EQ(pPlayerChara->animNo, LOOK);
    EXPECT_EQ(pPlayerChara->dir, 3);
    EXPECT_EQ(pPlayerChara->gx, 20);
    // A cell is 64 map units wide, so row 30 lies at 30 * 64 = 1920.
    EXPECT_EQ(pPlayerChara->my, 30 * 64);
    // Each bit of the mask has to be set. Other bits of flags are not checked here and may have
    // any value.
    EXPECT_EQ(pPlayerChara->flags & 0xB4u, 0xB4u);
    EXPECT_EQ(pPlayerChara->dispPrio, MAP_PRIO_STANDING);
    EXPECT_EQ(playerStatus.graphicNo, LOOK);
    // The view follows the player's cell (12, 12): the entry's cell is not a move.
    EXPECT_EQ(viewX1, 0);
    EXPECT_EQ(viewX2, 33);

    // With a task only the graphic changes, the stored direction kept.
    ACTION* task = pPlayerChara;
    // The object bit is already off before the second entry, so the last check shows that a
    // repeated entry does not bring it back. The entry names cell 40,40 and direction 6, and both
    // are ignored: position comes from other messages once the task exists.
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
    // Each text breaks one thing in an entry that would otherwise be accepted. The cases share one
    // state without a reset, which works because none of them may create the task or end a wait.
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
        // One of the two states is on in each round, so each has to stop the message by itself.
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
    // -1 matches no cell, so the map cannot be taken as already drawn for the player's new place.
    EXPECT_EQ(lastDrawnCellX, -1);

    struct Bad {
        int x, y, dir;
    };
    // Each of these breaks a single value: x, y, or the direction above and below its range. A bad
    // message must be dropped whole, so the cell and direction of the good message before it are
    // still expected.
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
    // With the last drawn cell equal to the player's, drawFieldMap works with the view as it is.
    // The picture's own offset of -24 then puts its left edge at 320 - 24 = 296.
    lastDrawnCellX = lastDrawnCellY = 12;   // the view as it stands
    drawFieldMap(1);
    ASSERT_EQ(entriesOf(LOOK_BMP).size(), 1u);
    EXPECT_EQ(dispList[entriesOf(LOOK_BMP)[0]].x, 320 - 24);

    // Carried: nothing is drawn.
    playerStatus.stateFlags = PLAYER_CARRIED;
    // The list is emptied first so that the count shows this run alone and not the record from the
    // run before.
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
    // The pose itself was sent too, so the count starts again here. The first delete sends one
    // message to take back pose 9; the second finds no character and must stay silent. The leader
    // flag goes with the character, but membership of the party stays.
    sent = 0;
    deletePlayerChara();
    EXPECT_EQ(pPlayerChara, nullptr);
    EXPECT_EQ(playerStatus.nameFlags, PLAYER_IN_PARTY);
    EXPECT_EQ(getPlayerState(), 0);
    EXPECT_EQ(sent, 1);
    deletePlayerChara();
    EXPECT_EQ(sent, 1);

    // The rebuilt task takes its cell from the player's grid position, so that must be set
    // beforehand. Look and direction come from playerStatus.
    setPlayerGrid(30, 40);
    rebuildPlayerChara();
    ASSERT_NE(pPlayerChara, nullptr);
    EXPECT_EQ(pPlayerChara->animNo, LOOK);
    EXPECT_EQ(pPlayerChara->dir, 4);
    EXPECT_EQ(pPlayerChara->gx, 30);
    EXPECT_EQ(pPlayerChara->gy, 40);
}

TEST_F(PlayerTest, SwappedItemsLandingOnEquipmentAreInEffect)
{
    struct Case {
        int a, b;
        bool swapped;
    };
    const Case cases[] = {
        {3, 12, true},   {12, 3, true},   {0, 7, true},   {8, 27, true},  {27, 8, true},
        {3, 120, false}, {120, 3, false}, {-1, 5, false}, {5, 28, false}, {28, 28, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < ITEM_SLOT_COUNT; i++) {
            itemTable[i] = ITEM_DATA{};
            itemTable[i].used = 1;
            itemTable[i].graphicNo = 1000 + i;
        }
        // Slots 0 to 7 are equipment and 27 is the last slot. For 3 and 12, slot 3 receives item
        // 1012 with flag 0x80 and slot 12 receives 1003 without it; 0 and 7 mark both items, 8 and
        // 27 neither. An index outside the table leaves both slots as they were.
        swapItems(c.a, c.b);
        // The whole table is compared and not just the two slots, so a swap that disturbs a third
        // one is caught.
        for (int i = 0; i < ITEM_SLOT_COUNT; i++) {
            int from = i;
            if (c.swapped && i == c.a)
                from = c.b;
            else if (c.swapped && i == c.b)
                from = c.a;
            EXPECT_EQ(itemTable[i].graphicNo, 1000 + from) << c.a << " " << c.b << " slot " << i;
            bool marked = c.swapped && (i == c.a || i == c.b) && i < 8;
            EXPECT_EQ((itemTable[i].flags & 0x80) != 0, marked) << c.a << " " << c.b << " slot " << i;
        }
    }
}

TEST_F(PlayerTest, NamesAndTitlesAreStoredWhenTheyFitAndGoOnTheTask)
{
    setPlayerChara(LOOK, 12, 12, 0);
    // The text is split at "|" before "\z" is turned into a "|" of its own. In the other order
    // "second" and "part" would become two titles and "third" would be lost.
    setPlayerNames("Arin", "first|second\\zpart|third", 7, 3, 1, 0);
    EXPECT_STREQ(playerStatus.name, "Arin");
    EXPECT_STREQ(playerStatus.nickname, "first");
    EXPECT_STREQ(playerStatus.titleText2, "second|part");
    EXPECT_STREQ(playerStatus.titleText3, "third");
    EXPECT_EQ(playerStatus.level, 7);
    EXPECT_EQ(playerStatus.nameFlags, PLAYER_FLAG_40);
    EXPECT_STREQ(pPlayerChara->charaText + CHARA_NAME, "Arin");
    // The names are shifted by one between the two places: the task's CHARA_TEXT1 holds titleText2
    // and its CHARA_TEXT2 holds titleText3.
    EXPECT_STREQ(pPlayerChara->charaText + CHARA_TEXT1, "second|part");
    EXPECT_EQ(pPlayerChara->level, 7);
    const std::string n17(17, 'n'), t17(17, 't'), t33(33, 'u');
    // Each text is judged by its own limit. Seventeen characters are too many for the name and the
    // nickname but fit titleText2, and 33 are too many for titleText3. A text that does not fit
    // keeps its old value and is not cut, while the others are still stored.
    setPlayerNames(n17.c_str(), (t17 + "|" + t17 + "|" + t33).c_str(), 8, 0, 0, 1);
    EXPECT_STREQ(playerStatus.name, "Arin");
    EXPECT_STREQ(playerStatus.nickname, "first");
    EXPECT_EQ(std::string(playerStatus.titleText2), t17);
    EXPECT_STREQ(playerStatus.titleText3, "third");
    EXPECT_EQ(playerStatus.nameFlags, PLAYER_FLAG_40 | PLAYER_FLAG_80) << "the markers are only ever set";

    // A rebuilt task gets the stored texts back.
    deletePlayerChara();
    rebuildPlayerChara();
    ASSERT_NE(pPlayerChara, nullptr);
    EXPECT_STREQ(pPlayerChara->charaText + CHARA_NAME, "Arin");
    EXPECT_STREQ(pPlayerChara->charaText + CHARA_NICK, "first");
    EXPECT_STREQ(pPlayerChara->charaText + CHARA_TEXT2, "third");
}

TEST_F(PlayerTest, FacingAnObjectIsSentForNeighboursAtMostTwiceASecond)
{
    ASSERT_EQ(initRpc(countSend, RPC_WORK_SIZE, 0), 0);
    setPlayerChara(LOOK, 12, 12, 0);
    setItemObject(1, LOOK, 13, 12, 0, 0, "stone", 0);
    setCharaObject(2, LOOK, 11, 11, 0, "Bo", "", "", 1, 0, 0, 0, 1);   // a player character
    setCharaObject(3, LOOK, 14, 12, 0, "Npc", "", "", 1, 0, 0, 0, 3);
    host->setTime(10000);
    struct Case {
        int x, y;
        uint32_t advance;
        int sends;
    };
    // The advances add up. The first send is at 10000; 200 ms later the next is held back, and
    // after 400 more, 600 since the last send, it goes out. The later rows wait 600 ms each, so
    // the time limit is not what stops them.
    const Case cases[] = {
        {13, 12, 0, 1},                       // an item next to the player
        {13, 12, 200, 0},                     // within 500 ms
        {13, 12, 400, 1}, {11, 11, 600, 0},   // a player character
        {14, 12, 600, 0},                     // two cells away
        {12, 13, 600, 0},                     // nothing there
    };
    for (const Case& c : cases) {
        host->advance(c.advance);
        cursorState.cursorCellX = c.x;
        cursorState.cursorCellY = c.y;
        sent = 0;
        sendFacingObject();
        EXPECT_EQ(sent, c.sends) << c.x << "," << c.y << " +" << c.advance;
    }
}

TEST_F(PlayerTest, TheHintOfAnItemAndTheGesturesReadTheFieldsOwnRecords)
{
    // An item's hint shows the extra value of its record.
    setItemObject(1, LOOK, 13, 12, 0, 0, "stone", 12);
    // The hook is called through a pointer on the next line, so the test has to stop here if it
    // was not installed.
    ASSERT_NE(uiHooks.getFieldItemValue, nullptr);
    EXPECT_EQ(uiHooks.getFieldItemValue(getObjectTask(1)), 12);
    // A gesture that needs a standard model: waved by one, stood by another.
    ASSERT_EQ(initRpc(countSend, RPC_WORK_SIZE, 0), 0);
    procNo = PROC_FIELD;
    struct Case {
        int graphic, motion;
    };
    // The gesture is sent once in both cases, but the motion shown depends on the model: 100000
    // can wave, while LOOK falls back to the standing motion.
    for (Case c : {Case{100000, gestureMotion[GESTURE_WAVE]}, Case{LOOK, gestureMotion[GESTURE_STAND]}}) {
        setPlayerChara(c.graphic, 12, 12, 0);
        host->advance(1000);
        sent = 0;
        performGesture(GESTURE_WAVE);
        EXPECT_EQ(sent, 1) << c.graphic;
        EXPECT_EQ(pPlayerChara->action, c.motion) << c.graphic;
    }
}

TEST_F(PlayerTest, TheMotionRestartsForEveryActionButWalking)
{
    setPlayerChara(LOOK, 12, 12, 0);
    struct Case {
        int action;
        bool restart;
    };
    for (Case c : {Case{0, true}, Case{1, false}, Case{12, true}}) {
        // 99 is a marker that no action here uses. A restart replaces it with -1; walking, action
        // 1, leaves it, so repeated steps do not throw the walk back to its first picture.
        pPlayerChara->actionLast = 99;
        uiHooks.showPlayerMotion(c.action);
        EXPECT_EQ(pPlayerChara->action, c.action);
        EXPECT_EQ(pPlayerChara->actionLast == -1, c.restart) << c.action;
    }
    setPlayerMoving();
    EXPECT_EQ(isPlayerMoving(), 1);
    clearPlayerMoving();
    EXPECT_EQ(isPlayerMoving(), 0);
}

TEST_F(PlayerTest, DissolvingAPartyLedByThePlayerStopsEveryMember)
{
    setPlayerChara(LOOK, 12, 12, 0);
    setCharaObject(1, LOOK, 13, 12, 0, "A", "", "", 1, 0, 0, 0, 1);
    setCharaObject(2, LOOK, 14, 12, 0, "B", "", "", 1, 0, 0, 0, 1);
    // Slot 2 stays empty between used ones, so clearing must go through the whole table and not
    // stop at the first gap.
    partyTable[0] = PARTY_DATA{1, 100, 0, 0, 0, 0, "me", pPlayerChara};
    partyTable[1] = PARTY_DATA{1, 1, 0, 0, 0, 0, "A", getObjectTask(1)};
    partyTable[3] = PARTY_DATA{1, 2, 0, 0, 0, 0, "B", getObjectTask(2)};
    playerStatus.nameFlags = PLAYER_LEADER | PLAYER_IN_PARTY;
    for (int i = 0; i < 2; i++) {
        fieldObject[i].flags = OBJFLAG_IN_PARTY;
        // One step is queued for each member, and for the player below, because a step count of 0
        // afterwards would prove nothing if it had been 0 before.
        pushCharaStep(fieldObject[i].task, 15, 12);
    }
    pushCharaStep(pPlayerChara, 13, 13);
    // This both stops the characters and empties the slots. The members' tasks themselves live on;
    // only the table's pointers to them become null.
    clearPartySlots();
    EXPECT_EQ(pPlayerChara->stepCnt, 0);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(fieldObject[i].task->stepCnt, 0) << i;
        EXPECT_EQ(fieldObject[i].flags & OBJFLAG_IN_PARTY, 0) << i;
    }
    for (const PARTY_DATA& p : partyTable) {
        EXPECT_EQ(p.used, 0);
        EXPECT_EQ(p.task, nullptr);
    }
    EXPECT_EQ(playerStatus.nameFlags & (PLAYER_LEADER | PLAYER_IN_PARTY), 0);
}

}   // namespace
