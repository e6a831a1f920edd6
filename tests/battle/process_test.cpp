// The battle process from the field's hand-over to the return, and the
// screen shake.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/hooks.h"
#include "battle/shake.h"
#include "battle/targets.h"
#include "core/album.h"
#include "core/soundsettings.h"
#include "field/map.h"
#include "field/particles.h"
#include "field/hooks.h"
#include "flow_support.h"
#include "game/mainloop.h"
#include "game/process.h"
#include "graphics/display_fixture.h"
#include "graphics/spritesurf.h"
#include "sound/sound.h"
#include "ui/winsys.h"

namespace {

std::vector<int> transitions;
std::vector<int> frameModes;
int townPending;

class BattleProcess : public BattleFlowTest {
protected:
    void SetUp() override
    {
        BattleFlowTest::SetUp();
        transitions.clear();
        frameModes.clear();
        townPending = 0;
        battleHooks.playBattleTransition = [](int kind) {
            transitions.push_back(kind);
            return 1;
        };
        battleHooks.setBattleFrameMode = [](int mode) { frameModes.push_back(mode); };
        fieldHooks.returnTownPending = [] { return townPending; };
        setProc(PROC_BATTLE);
    }

    static void frame(int n = 1)
    {
        for (int i = 0; i < n; i++)
            runBattleProcess();
    }

    // Set-up and fade-in: the process waits for its first status list.
    void enter()
    {
        beginBattle(1, 0);
        frame(2);
        ASSERT_EQ(procSubNo, BATTLE_AWAIT_STATUS);
    }
};

TEST_F(BattleProcess, OneTurnAndBackToTheField)
{
    enter();
    EXPECT_EQ(battleStart, 0);
    EXPECT_EQ(pendingResultKind, RESULT_OTHER);
    EXPECT_EQ(battleFrameMode, BATTLE_FRAME_SHAKE);

    recvB(0, "P|0|0|0|0|0|FFFFFFFF");
    recvB(0, "C|0|0|Me|186A0|1|64|64|A|A|0|0|0|A|Foe|186A0|1|64|64|0|0|0|0|0|");
    frame();
    EXPECT_EQ(procSubNo, BATTLE_WALK_IN);
    ASSERT_NE(pCombatant[0], nullptr);
    ASSERT_NE(pCombatant[10], nullptr);
    frame();
    EXPECT_EQ(procSubNo, BATTLE_COMMAND_INPUT);
    frame();
    EXPECT_EQ(commandState.battleInputState, INPUT_CHAR_COMMAND);

    // Nobody clicks: the time runs out and both commands go out as "N".
    host->advance(COMMAND_TIME_MS + 1);
    frame();
    EXPECT_EQ(procSubNo, BATTLE_AWAIT_ACTION);
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"N", "N"}));

    // An action text with no command: its turn is over at once.
    recvB(0, "M|");
    frame();
    EXPECT_EQ(procSubNo, BATTLE_PLAYBACK);
    EXPECT_STREQ(battleMovieText, "M|");
    int turn = turnNumber;
    frame();
    EXPECT_EQ(procSubNo, BATTLE_AWAIT_STATUS);
    EXPECT_EQ(turnNumber, turn + 1);

    recvB(0, "C|20");
    frame();
    EXPECT_EQ(procSubNo, BATTLE_END);
    frame();   // the end step falls through into the fade-out, which ends at once here
    EXPECT_EQ(procNo, PROC_FIELD);
    EXPECT_EQ(procSubNo, FIELD_BACK_FROM_BATTLE);
    EXPECT_EQ(pCombatant[0], nullptr);
    EXPECT_EQ(transitions, (std::vector<int>{13, 13, 12}));
    EXPECT_EQ(sentLines().back(), "EO 0");
    frame(3);
    int eo = 0;
    for (const std::string& s : sentLines())
        eo += s == "EO 0";
    EXPECT_EQ(eo, 1);
}

TEST_F(BattleProcess, ReturnToTownFadesWithItsOwnTransition)
{
    enter();
    townPending = 1;
    procSubNo = BATTLE_END;
    frame();
    EXPECT_EQ(transitions.back(), 14);
    EXPECT_EQ(procNo, PROC_FIELD);
}

TEST_F(BattleProcess, EndNoticeFromAnyTurnStep)
{
    for (int sub : {BATTLE_AWAIT_STATUS, BATTLE_WALK_IN, BATTLE_AWAIT_ACTION, BATTLE_PLAYBACK}) {
        battleFrameMode = BATTLE_FRAME_SHAKE;
        procSubNo = sub;
        battleEndNotice = 1;
        frame();
        EXPECT_EQ(procSubNo, BATTLE_END) << sub;
        EXPECT_EQ(battleEndNotice, 0) << sub;
    }
}

TEST_F(BattleProcess, WaitingHints)
{
    enter();
    turnFlags = TURN_WAIT_HINTS;
    frame();
    EXPECT_STREQ(hintText, "\xC5\xCF \xC1\xBE\xB7\xE1 \xB4\xEB\xB1\xE2. ");
    // Fewer than two undecided combatants: no hint while the action text is awaited.
    hintText[0] = 0;
    procSubNo = BATTLE_AWAIT_ACTION;
    frame();
    EXPECT_STREQ(hintText, "");
    // Two of them: the hint in the GBK code page.
    for (int p : {0, 10})
        combatantOf(place(p))->statusFlags |= CST_STAYS_4;
    frame();
    EXPECT_STREQ(hintText, "\xB5\xC8\xB4\xFD\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xCA\xE4\xC8\xEB\xD6\xB8\xC1\xEE\xA1\xA3"
                           "            ");
    EXPECT_EQ(hintTextGbk, 1);
}

// An enemy whose monster the current character's album holds with the same
// variant marks is known from the status list on; one more mark on either
// side is another monster.
TEST_F(BattleProcess, TheStatusListKnowsTheAlbumsMonsters)
{
    struct Case {
        std::array<int, 4> albumMarks;
        unsigned flags;   // of the foe's status record
        bool known;
    } cases[] = {
        {{0, 0, 0, 0}, 0x0, true},        {{1, 0, 0, 0}, 0x1000000, true},  {{0, 0, 1, 0}, 0x4000000, true},
        {{1, 1, 0, 0}, 0x1000000, false}, {{1, 0, 0, 0}, 0x3000000, false},
    };
    enter();
    recvB(0, "P|0|0|0|0|0|FFFFFFFF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        clearAlbum();
        int values[14] = {};
        for (int k = 0; k < 4; k++)
            values[9 + k] = c.albumMarks[k];
        char name[] = "Foe";
        setAlbumData(7, values, nullptr, name);
        char status[160];
        std::snprintf(status, sizeof status, "C|0|0|Me|186A0|1|64|64|A|A|0|0|0|A|Foe|186A0|1|64|64|0|0|%X|0|0|",
                      c.flags);
        recvB(0, status);
        procSubNo = BATTLE_AWAIT_STATUS;
        frame();
        ASSERT_EQ(procSubNo, BATTLE_WALK_IN);
        ASSERT_NE(pCombatant[10], nullptr);
        EXPECT_EQ((combatantOf(pCombatant[10])->sideFlags & SIDE_KNOWN) != 0, c.known);
    }
}

// A watcher's turn: the spectate box opens once, nothing is sent for him.
TEST_F(BattleProcess, WatchingSendsNothing)
{
    enter();
    recvB(0, "P|14|1C|0|0|0|FFFFFFFF");
    recvB(0, "C|0|0|A|186A0|1|64|64|0|0|0|0|0|");
    frame(20);
    EXPECT_EQ(ownBattlePosition, 0x14);
    EXPECT_NE(findOpenWindow(WINDOW_SPECTATE), nullptr);
    EXPECT_EQ(procSubNo, BATTLE_AWAIT_ACTION);
    EXPECT_TRUE(sentTexts().empty());
    recvB(0, "C|0|0|A|186A0|1|64|64|0|0|0|0|0|");
    procSubNo = BATTLE_AWAIT_STATUS;
    frame(20);
    int open = 0;
    for (WINDOW* w : openWindowTbl)
        open += w && w->id == WINDOW_SPECTATE;
    EXPECT_EQ(open, 1);
}

// With the game's own hooks: the transitions run their frames, the main
// loop's background mode follows, and the field takes over again.
class BattleInTheGame : public BattleFlowTest { };

TEST_F(BattleInTheGame, FromTheHandOverBackToTheField)
{
    beginBattle(3, 0);
    setProc(PROC_BATTLE);
    bool shook = false, fed = false;
    int frames = 0;
    for (; frames < 3000 && procNo == PROC_BATTLE; frames++) {
        runProc();
        shook = shook || frameMode == BATTLE_FRAME_SHAKE;
        if (procSubNo == BATTLE_AWAIT_STATUS && !fed) {
            recvB(0, "C|20");
            fed = true;
        }
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(procNo, PROC_FIELD);
    EXPECT_EQ(procSubNo, FIELD_BACK_FROM_BATTLE);
    EXPECT_EQ(frameMode, BATTLE_FRAME_OWN);
    EXPECT_EQ(sentLines(), (std::vector<std::string>{"EO 0"}));
    EXPECT_GT(frames, 4);   // both transitions took frames of their own
}

// The weather around a battle: the field's rain is carried off at the
// set-up, the battle's own snow falls on every frame of the battle and is
// carried off when the battle ends.
TEST_F(BattleInTheGame, WeatherOfTheBattle)
{
    procNo = PROC_FIELD;
    particleState.particleLevel1 = 9;
    for (int i = 0; i < 20; i++)
        updateParticles();
    ASSERT_GT(particleState.particleCount1, 0);
    beginBattle(3, 0);
    setProc(PROC_BATTLE);
    runProc();
    EXPECT_EQ(particleState.particleCount1, 0);
    for (int i = 0; i < 3000 && procSubNo != BATTLE_AWAIT_STATUS; i++)
        runProc();
    ASSERT_EQ(procSubNo, BATTLE_AWAIT_STATUS);
    battleWeather[1] = 5;
    for (int i = 0; i < 10; i++)
        runProc();
    EXPECT_GT(particleState.particleCount2, 0);
    EXPECT_EQ(particleState.particleCount1, 0);   // the field's rain does not fall here
    recvB(0, "C|20");
    for (int i = 0; i < 5 && procSubNo != BATTLE_FADE_OUT; i++)
        runProc();
    ASSERT_EQ(procSubNo, BATTLE_FADE_OUT);
    EXPECT_EQ(battleWeather[1], 0);
    EXPECT_EQ(particleState.particleCount2, 0);
    particleState.particleLevel1 = 0;
}

// A display made anew in battle draws the battle background again with the
// field map's sounds off: its cells start no ambient sound and no music.
class LostDisplayInBattle : public DisplayTest { };

TEST_F(LostDisplayInBattle, RedrawsTheBackgroundWithTheMapsSoundsOff)
{
    startMode(1);
    procNo = PROC_BATTLE;
    setMap(0, 1, 60, 60, 0, 0, 0, 0);
    setPlayerGrid(30, 30);
    updateViewWindow();
    lastDrawnCellX = 30;
    lastDrawnCellY = 30;
    viewTiles.fill(0);
    viewObjects.fill(0);
    viewTiles[(size_t)viewIndex(29, 30)] = 260;     // an ambient sound
    viewObjects[(size_t)viewIndex(29, 29)] = 270;   // an ambient object cell
    viewTiles[(size_t)viewIndex(31, 31)] = 212;     // music
    resetAmbientSe();
    for (AMBIENT_TONE& a : ambientTone)
        a.registrations = 0;
    bgmReqNo = -1;
    host->caps.surfacesLost = true;
    windowProc(plat::Msg{plat::MSG_ACTIVATE, plat::ACTIVE_YES});
    host->caps.surfacesLost = false;
    ASSERT_TRUE(displayExists());
    EXPECT_NE(pBattleSurface, nullptr);
    EXPECT_EQ(ambientTone[260 - 250].registrations, 0);
    EXPECT_EQ(ambientTone[270 - 250].registrations, 0);
    EXPECT_EQ(bgmReqNo, -1);
    EXPECT_EQ(spriteLoadLimit, 0);   // as the display found it
}

TEST_F(BattleProcess, MusicRows)
{
    struct Case {
        int kind, mapKind, graphic, map, row;
    } cases[] = {
        {1, 1, 238610, 1, 34}, {4, 1, 238618, 1, 34}, {2, 1, 238611, 1, 16},    {5, 1, 238613, 1, 35},
        {6, 1, 238610, 1, 26}, {1, 1, 238600, 1, 25}, {5, 1, 238600, 1, 26},    {1, 0, 238610, 1, 13},
        {3, 0, 0, 1, 16},      {5, 0, 0, 1, 14},      {6, 0, 0, 1, 15},         {7, 0, 0, 1, -1},
        {0, 0, 0, 1, -1},      {7, 0, 0, 1457, 16},   {1, 1, 238610, 1480, 16}, {1, 0, 0, 1481, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(battleMusicRow(c.kind, c.mapKind, c.graphic, c.map), c.row)
            << c.kind << " " << c.mapKind << " " << c.graphic << " " << c.map;
}

// ---- screen shake ----

class ScreenShake : public GameTest { };

TEST_F(ScreenShake, AmplitudeClimbsAndFallsOneAFrame)
{
    shakeMax = 6;
    shakeOn = 1;
    for (int f = 1; f <= 12; f++) {
        updateScreenShake();
        int bound = f - 1 < 6 ? f - 1 : 6;
        EXPECT_LE(std::abs(shakeX), bound) << f;
        EXPECT_LE(std::abs(shakeY), bound) << f;
    }
    EXPECT_EQ(shakeAmplitude, 6);
    shakeOn = 0;
    for (int f = 1; f <= 8; f++) {
        updateScreenShake();
        int bound = 7 - f > 0 ? 7 - f : 0;
        EXPECT_LE(std::abs(shakeX), bound) << f;
    }
    EXPECT_EQ(shakeAmplitude, 0);
    EXPECT_EQ(shakeX, 0);
    EXPECT_EQ(shakeY, 0);
}

TEST_F(ScreenShake, SlowMotionHoldsThePicture)
{
    shakeMax = 6;
    shakeOn = 1;
    shakeAmplitude = 6;
    shakeX = 5;
    shakeY = -5;
    slowMotionFlag = 1;
    slowMotionCnt = 2;
    shakeOn = 0;
    updateScreenShake();
    EXPECT_EQ(shakeX, 5);
    EXPECT_EQ(shakeY, -5);
    EXPECT_EQ(shakeAmplitude, 5);   // still counting
    slowMotionCnt = 0;
    updateScreenShake();
    EXPECT_LE(std::abs(shakeX), 5);
}

class ShakeCopy : public DisplayTest { };

// An offset of -3 copies source columns 3-639 to 0-636; the last three
// columns keep what was there.
TEST_F(ShakeCopy, OffsetsClipTheBackground)
{
    startMode(1);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            at(pBattleSurface, x, y) = static_cast<uint16_t>(x + 1);
    shakeMax = 3;
    shakeOn = 1;
    shakeAmplitude = 3;
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; i++) {
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++)
                screen(x, y) = 0xBEEF;
        updateScreenShake();
        if (shakeX != -3)
            continue;
        seen = true;
        int row = shakeY < 0 ? 479 + shakeY : shakeY;   // a row the copy reached
        EXPECT_EQ(screen(0, row), 4);
        EXPECT_EQ(screen(636, row), 640);
        EXPECT_EQ(screen(637, row), 0xBEEF);
        EXPECT_EQ(screen(639, row), 0xBEEF);
    }
    EXPECT_TRUE(seen);
}

}   // namespace
