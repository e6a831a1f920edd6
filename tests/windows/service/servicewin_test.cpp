#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/proc.h"
#include "field/walk_fixture.h"
#include "ui/dialogs.h"
#include "ui/hooks.h"
#include "ui/locbar.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"
#include "windows/service/servicewin.h"
#include "windows/character/petpanel.h"
#include "windows/service/trade.h"

namespace {

// The server windows' state and walk-away test as the game installs them,
// with the player walking the field for real.
class ServiceWindowTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        procNo = PROC_FIELD;
        procSubNo = FIELD_LOOP;
        mouse.x = mouse.y = -100;
    }

    // A field frame: the walk, the tasks and the windows.
    void fieldFrame()
    {
        frame();
        resetDrawLists();
        runAction();
        runWindows();
    }

    // Frames until the player stands on the cell (at most 100); false when
    // it never does.
    bool walkOnto(int x, int y)
    {
        walkTo(x, y);
        for (int i = 0; i < 100; i++) {
            fieldFrame();
            if (playerGridX == x && playerGridY == y && stepVX == 0 && stepVY == 0)
                return true;
        }
        return false;
    }
};

TEST_F(ServiceWindowTest, AServerWindowMeasuresTheWalkFromThePlayersCellWhenItOpened)
{
    placePlayer(40, 30);
    openServerWindow(5, 2, 77, 900, "");
    EXPECT_EQ(serverWindowState.serverWindowType, 5);
    EXPECT_EQ(serverWindowState.serverWindowButtons, 2);
    EXPECT_EQ(serverWindowState.serverWindowNo, 77);
    EXPECT_EQ(serverWindowState.serverWindowObj, 900);
    EXPECT_EQ(serverWindowState.serverWindowTileX, 40);
    EXPECT_EQ(serverWindowState.serverWindowTileY, 30);
    EXPECT_EQ(isWalkedAway(2, 2), 0);
    // One cell away and back: never two away.
    ASSERT_TRUE(walkOnto(41, 30));
    EXPECT_EQ(isWalkedAway(2, 2), 0);
    EXPECT_EQ(isWalkedAway(1, 1), 1);
    ASSERT_TRUE(walkOnto(40, 30));
    EXPECT_EQ(isWalkedAway(1, 1), 0);
    // Two away along y: not while stepping between the cells, then at once.
    walkTo(40, 32);
    int away = 0, between = 0;
    for (int i = 0; i < 40 && !(playerGridY == 32 && stepVY == 0); i++) {
        fieldFrame();
        bool onCell = playerMapY == (float)(playerGridY * 64) && stepVY == 0;
        if (!onCell)
            between += isWalkedAway(2, 2);
        away = isWalkedAway(2, 2);
    }
    EXPECT_EQ(playerGridY, 32);
    EXPECT_EQ(between, 0);
    EXPECT_EQ(away, 1);
}

TEST_F(ServiceWindowTest, OneServerWindowAtATimeUnlessAWindowNumberClosesTheGroups)
{
    openServerWindow(5, 2, 10, 900, "");
    openServerWindow(6, 1, 11, 901, "");   // busy: dropped
    EXPECT_EQ(serverWindowState.serverWindowType, 5);
    EXPECT_EQ(serverWindowState.serverWindowNo, 10);
    openServerWindow(32, 1, 388, 902, "");   // the guild monster is never let in so
    EXPECT_EQ(serverWindowState.serverWindowType, 5);
    openServerWindow(5, 1, 369, 903, "");   // a group-closing number
    EXPECT_EQ(serverWindowState.serverWindowType, 5);
    EXPECT_EQ(serverWindowState.serverWindowNo, 369);
    EXPECT_EQ(serverWindowState.serverWindowObj, 903);
    // A type that opens nothing is kept as well; "PRW" takes its request
    // while another is in use.
    resetServerWindow();
    openServerWindow(41, 0, 12, 904, "");
    EXPECT_EQ(serverWindowState.serverWindowType, 41);
    openProfileServerWindow(40, 0, 13, 905, "");
    EXPECT_EQ(serverWindowState.serverWindowType, 40);
    EXPECT_EQ(serverWindowState.serverWindowObj, 905);
    // A negative type counts as none.
    resetServerWindow();
    serverWindowState.serverWindowType = -2;
    openServerWindow(0, 1, 14, 906, "");
    EXPECT_EQ(serverWindowState.serverWindowType, 0);
}

// What the registered openers and refreshers were handed.
std::vector<std::string>& handed()
{
    static std::vector<std::string> calls;
    return calls;
}
int refreshAnswer = 0;

void noteOpen(int b, int n, int o, const char* t)
{
    handed().push_back("open " + std::to_string(b) + " " + std::to_string(n) + " " + std::to_string(o) + " " + t);
}

int noteRefresh(int b, int n, int o, const char* t)
{
    handed().push_back("refresh " + std::to_string(b) + " " + std::to_string(n) + " " + std::to_string(o) + " " + t);
    return refreshAnswer;
}

TEST_F(ServiceWindowTest, ARequestOfTheTypeInUseGoesToItsRefresherWhichMayKeepTheRequestInUse)
{
    struct Case {
        const char* what;
        int type;         // in use, and of the new request
        bool refresher;   // one is registered
        int answer;       // what it says
        std::vector<std::string> calls;
        int no, obj;   // the request in use afterwards
    } cases[] = {
        {"refreshed in place", 23, true, 1, {"refresh 1 20 801 s"}, 10, 800},
        {"not refreshed: opened afresh", 23, true, 0, {"refresh 1 20 801 s", "open 1 20 801 s"}, 20, 801},
        {"the board is a new step", 21, true, 1, {"refresh 1 20 801 s"}, 20, 801},
        {"no refresher: dropped", 5, false, 1, {}, 10, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAllState();
        setServerWindowOpener(c.type, noteOpen);
        if (c.refresher)
            setServerWindowRefresher(c.type, noteRefresh);
        refreshAnswer = c.answer;
        openServerWindow(c.type, 2, 10, 800, "first");
        handed().clear();
        openServerWindow(c.type, 1, 20, 801, "s");
        EXPECT_EQ(handed(), c.calls);
        EXPECT_EQ(serverWindowState.serverWindowType, c.type);
        EXPECT_EQ(serverWindowState.serverWindowNo, c.no);
        EXPECT_EQ(serverWindowState.serverWindowObj, c.obj);
    }
    // The profile windows open through "PRW" only.
    resetAllState();
    handed().clear();
    setServerWindowOpener(38, noteOpen);
    openServerWindow(38, 0, 30, 802, "p");
    EXPECT_TRUE(handed().empty());
    EXPECT_EQ(serverWindowState.serverWindowType, 38);
    openProfileServerWindow(38, 4, 31, 803, "p");
    EXPECT_EQ(handed(), std::vector<std::string>{"open 4 31 803 p"});
    // Types outside the table register nothing.
    setServerWindowOpener(45, noteOpen);
    setServerWindowOpener(-1, noteOpen);
    EXPECT_EQ(serverWindowOpener(45), nullptr);
    EXPECT_EQ(serverWindowOpener(-1), nullptr);
}

TEST_F(ServiceWindowTest, TheGestureMarkStaysUntilThePlayerStandsOneCellAway)
{
    ASSERT_NE(openWindow(WINDOW_GESTURE_BAR), nullptr);
    selectGesture(2);
    for (int i = 0; i < 10; i++)
        fieldFrame();
    EXPECT_EQ(gestureSelected[2], 1) << "standing still keeps the mark";
    walkTo(50, 49);
    for (int i = 0; i < 15; i++) {
        fieldFrame();
        EXPECT_EQ(gestureSelected[2], 1) << "between the cells, frame " << i;
    }
    fieldFrame();
    EXPECT_EQ(playerGridY, 49);
    EXPECT_EQ(gestureSelected[2], 0);
}

TEST_F(ServiceWindowTest, TheListSelectionClosesWhenThePlayerWalksOneCellAway)
{
    placePlayer(60, 60);
    openListSelect("ann|bob|", [](int, const char*) {});
    for (int i = 0; i < 30 && !findOpenWindow(WINDOW_LIST_SELECT); i++)
        fieldFrame();
    ASSERT_NE(findOpenWindow(WINDOW_LIST_SELECT), nullptr);
    for (int i = 0; i < 10; i++)
        fieldFrame();
    EXPECT_NE(findOpenWindow(WINDOW_LIST_SELECT), nullptr) << "standing still keeps it open";
    ASSERT_TRUE(walkOnto(61, 60));
    fieldFrame();
    EXPECT_EQ(findOpenWindow(WINDOW_LIST_SELECT), nullptr);
}

TEST_F(ServiceWindowTest, BuildingTheHudForgetsThePetPanelTask)
{
    // The battle builds its HUD when its fade-in ends, in its sub-state 1.
    constexpr int BATTLE_FADE_IN = 1;
    ACTION preview{};
    struct Case {
        int proc, sub;
    };
    for (Case c : {Case{PROC_ENTRY_RESET, 0}, Case{PROC_BATTLE, BATTLE_FADE_IN}}) {
        petPanelState.petPanelTask = &preview;
        procNo = c.proc;
        procSubNo = c.sub;
        resetWindowsForProc();
        EXPECT_EQ(petPanelState.petPanelTask, nullptr) << c.proc;
    }
}

}   // namespace
