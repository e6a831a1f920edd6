// "WN" and "PRW" from the server as the game installs them: the states that
// hold requests back, the server's close, and the NPC turned to face the
// player whatever the dispatcher decided.
#include <gtest/gtest.h>

#include "battle/state.h"
#include "core/status.h"
#include "field/field.h"
#include "field/map.h"
#include "field/objects.h"
#include "game/process.h"
#include "graphics/displist.h"
#include "service_fixture.h"
#include "ui/dialogs.h"
#include "windows/service/servicewin.h"

namespace {

constexpr int NPC = 900, NPC_GRAPHIC = 100000;

class WnTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        setMap(0, 1, 100, 100, 0, 0, 0, 0);
        mapKind = MAP_KIND_CUT;   // where NPCs turn to the player
        setPlayerChara(NPC_GRAPHIC, 40, 30, 0);
        playerStatus.objectId = 7000;
        // The NPC stands to the player's right, looking away (direction 0).
        setCharaObject(NPC, NPC_GRAPHIC, 41, 30, 0, "npc", "", "", 1, 0, 0, 0, 3);
        ASSERT_NE(getObjectTask(NPC), nullptr);
    }

    static int npcDir() { return getObjectTask(NPC)->dir; }
    static void faceAway() { getObjectTask(NPC)->dir = 0; }
};

TEST_F(WnTest, TheServerClosesItsWindowOnlyWhenTypeAndObjectMatch)
{
    struct Case {
        const char* what;
        int type, obj;
        bool closes;
    } cases[] = {
        {"both match", 41, NPC, true},
        {"other type", 40, NPC, false},
        {"other object", 41, NPC + 1, false},
    };
    // Every window of groups 1 and 2 goes, server window or not.
    for (int id : {WINDOW_ITEMS, WINDOW_LIST_SELECT})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            closeAllWindows();
            resetServerWindow();
            wn(41, 1, 10, NPC);   // a type that opens nothing
            ASSERT_EQ(serverWindowState.serverWindowType, 41);
            ASSERT_NE(openWindow(id), nullptr) << id;
            faceAway();
            wn(c.type, -1, 10, c.obj);
            EXPECT_EQ(serverWindowState.serverWindowType, c.closes ? NO_SERVER_WINDOW : 41);
            EXPECT_EQ(findOpenWindow(id) == nullptr, c.closes) << id;
            EXPECT_EQ(npcDir(), 0) << "a close turns nobody";
        }
}

TEST_F(WnTest, ADroppedRequestStillTurnsTheNpcToThePlayer)
{
    wn(41, 1, 10, NPC + 5);
    faceAway();
    wn(3, 1, 11, NPC);   // busy: dropped
    EXPECT_EQ(serverWindowState.serverWindowType, 41);
    EXPECT_EQ(serverWindowState.serverWindowNo, 10);
    EXPECT_EQ(npcDir(), 6) << "the player stands to its left";
}

TEST_F(WnTest, LogOutReturnToTownAndBattleHoldEveryRequestBack)
{
    struct Case {
        const char* what;
        int* flag;
    } cases[] = {
        {"log-out", &loggingOut},
        {"return to town", &returnTownFlag},
        {"battle", &inBattle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetServerWindow();
        wn(41, 1, 10, NPC);
        *c.flag = 1;
        faceAway();
        wn(41, -1, 10, NPC);
        EXPECT_EQ(serverWindowState.serverWindowType, 41) << "no close";
        resetServerWindow();
        wn(41, 1, 12, NPC);
        serverLine("PRW", {40, 0, 13, NPC}, "");
        EXPECT_EQ(serverWindowState.serverWindowType, NO_SERVER_WINDOW) << "nothing kept";
        EXPECT_EQ(npcDir(), 0) << "nobody turned";
        *c.flag = 0;
    }
    serverLine("PRW", {40, 0, 13, NPC}, "");
    EXPECT_EQ(serverWindowState.serverWindowType, 40);
    EXPECT_EQ(serverWindowState.serverWindowNo, 13);
}

}   // namespace
