/*
 * Runs a battle as a state machine: each call of runBattleProcess does one step of the sub-state
 * in procSubNo. Setup and fade-in lead into a loop of status text, walk-in, command input, action
 * text and playback, which repeats turn by turn until a text, a flag or a notice ends the battle.
 * The end step then fades out and hands over to the field process. The steps between the fades
 * share frameServices, and battleFrameMode decides whether gauges and particles follow.
 */
#include "battle/process.h"

#include <algorithm>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/command.h"
#include "battle/commandmenu.h"
#include "battle/hooks.h"
#include "battle/playback_seam.h"
#include "battle/noticeboxes.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/frame.h"
#include "core/gameclock.h"
#include "core/proc.h"
#include "core/records.h"
#include "field/field.h"
#include "field/hooks.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "field/particles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/spritesurf.h"
#include "net/hooks.h"
#include "net/net.h"
#include "net/senders.h"
#include "sound/sound.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/window.h"
#include "ui/winsys.h"

namespace {

constexpr int TRANSITION_IN = 13;
constexpr int TRANSITION_OUT = 12;
constexpr int TRANSITION_OUT_TOWN = 14;
constexpr int TITLE_VALUE_BITS = 1101;
constexpr int BACKGROUND_PRIO = 200;
constexpr int SE_WATCH_BOX = 56;
constexpr int OPEN_FX = 1;
constexpr uint32_t ACT_HIDDEN = 0x2;
constexpr int SPRITE_LIMIT_ON = 1;
// Catch-up steps that carry the falling particles off the screen.
constexpr int WEATHER_FLUSH_STEPS = 160;

constexpr char kHintJoinWait[] = "\xC2\xFC\xC0\xFC \xB4\xEB\xB1\xE2. ";               // 참전 대기.
constexpr char kHintTurnEndWait[] = "\xC5\xCF \xC1\xBE\xB7\xE1 \xB4\xEB\xB1\xE2. ";   // 턴 종료 대기.
// 等待其他玩家输入指令。 (GBK)
constexpr char kHintOthersDeciding[] = "\xB5\xC8\xB4\xFD\xC6\xE4\xCB\xFB\xCD\xE6\xBC\xD2\xCA\xE4\xC8\xEB\xD6\xB8"
                                       "\xC1\xEE\xA1\xA3            ";

// The battle music by battle kind 1-6: on cut maps with one of the special
// backgrounds, on other cut maps, elsewhere.
constexpr std::array<int, 4> kSpecialCutBackgrounds{238610, 238611, 238613, 238618};
constexpr std::array<std::array<int, 6>, 3> kMusicRows{{
    {34, 16, 16, 34, 35, 26},
    {25, 16, 16, 25, 26, 26},
    {13, 16, 16, 13, 14, 15},
}};
constexpr int MUSIC_OVERRIDE_ROW = 16;
constexpr int MUSIC_OVERRIDE_FIRST_MAP = 1457, MUSIC_OVERRIDE_LAST_MAP = 1480;

void setMode(int mode)
{
    battleFrameMode = mode;
    if (battleHooks.setBattleFrameMode)
        battleHooks.setBattleFrameMode(mode);
    setNextFrameTimeNow();
}

// With no hook the answer is 1, which fadeIn and fadeOut take as finished, so a missing hook does
// not hold up the battle.
int stepTransition(int kind) { return battleHooks.playBattleTransition ? battleHooks.playBattleTransition(kind) : 1; }

void emptyDrawQueues()
{
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
}

// The field map, its sounds off, under the battle background, drawn into
// the battle surface with the sprite-load limit off; the limit is then set
// to limitAfter.
void drawBackground(int limitAfter)
{
    // Emptied first so that nothing queued for the screen gets into the background, and again at
    // the end so that the map is not drawn a second time with the next frame.
    emptyDrawQueues();
    resetDrawLists();
    drawFieldMap(0);
    addDispSprite(320, 240, BACKGROUND_PRIO, battleFieldGraphic, 0, nullptr);
    sortDispList();
    clearBackBuffer();
    limitSpriteLoad(0);
    drawDispList();
    copyBackBufferToBattleSurface();
    limitSpriteLoad(limitAfter);
    emptyDrawQueues();
}

void chatLineTail()
{
    handleEditKeys();
    addEditText(&chatInput);
    drawImeComposition();
    drawEditCursor();
}

// The per-frame work of sub-states 2-6; lateSprites leaves the task
// sprites to the caller (the command input queues them after its work).
void frameServices(bool names, bool lateSprites)
{
    handleEditKeys();
    browseInputHistory();
    drawImeComposition();
    drawEditCursor();
    runAction();
    sortBattleTasksByDepth();
    if (!lateSprites)
        addTaskSprites();
    if (names)
        drawCombatantNames();
    runWindowSystem();
    clearPickRequests();
}

bool hasTitleValue()
{
    return std::any_of(std::begin(titleSorted), std::end(titleSorted),
                       [](const TITLE_DATA& t) { return t.value == TITLE_VALUE_BITS; });
}

void setup()
{
    battleStart = 0;
    battleTitleBits = hasTitleValue() ? 5 : 0;
    if (particleState.particleLevel1 != 0 || particleState.particleLevel2 != 0)
        advanceParticles(WEATHER_FLUSH_STEPS);
    deleteAllAction();
    initBattleScene();
    setEditFocus(&chatInput);
    // deleteAllAction has taken the box's task too; walkIn would pass the stale pointer to
    // deleteAction if it stayed.
    battleWaitBox.waitBoxOpening = nullptr;
    if (netHooks.markNewTransition)
        netHooks.markNewTransition();
    pendingResultKind = RESULT_OTHER;
    drawBackground(SPRITE_LIMIT_ON);
    setMode(BATTLE_FRAME_OWN);
    int row = battleMusicRow(battleKind, mapKind, battleFieldGraphic, mapNo);
    if (row >= 0)
        playBgm(row);
    setMode(BATTLE_FRAME_OWN);
    stepTransition(TRANSITION_IN);
    runWindowSystem();
    drawImeComposition();
    procSubNo = BATTLE_FADE_IN;
}

void fadeIn()
{
    // setup made the first step of this transition; further steps follow here, one a frame, until
    // it reports 1.
    if (stepTransition(TRANSITION_IN) == 1) {
        drawBackground(SPRITE_LIMIT_ON);
        setMode(BATTLE_FRAME_SHAKE);
        browseInputHistory();
        runWindowSystem();
        resetWindowsForProc();
        procSubNo = BATTLE_AWAIT_STATUS;
    }
    chatLineTail();
}

void takeStatusList()
{
    if (!takeBattleText(battleStatusRing, battleStatusText, sizeof battleStatusText))
        return;
    parseBattleStatus();
    if (battleStatusFlags & BSTATUS_BATTLE_OVER) {
        procSubNo = BATTLE_END;
        return;
    }
    turnAmbushedSide();
    int previous = ownBattlePosition;
    ownBattlePosition = nextOwnPosition;
    if (ownBattlePosition != previous)
        for (int i = 0; i < 20; i++)
            setKnownFlag(i);
    battlePetIndex = findBattlePet();
    // Reads ownBattlePosition and battlePetIndex, so both must be set for the new list before this
    // call.
    updateBattlePetGauge();
    // The search for an open window keeps a watcher's box from being opened, and its sound from
    // playing, again each turn.
    if (ownBattlePosition >= BATTLE_WATCHING && !findOpenWindow(WINDOW_SPECTATE)) {
        openWindowAnim(WINDOW_SPECTATE, OPEN_FX, 0, nullptr);
        playSe(SE_WATCH_BOX, 320);
    }
    procSubNo = BATTLE_WALK_IN;
}

void awaitStatus()
{
    frameServices(false, false);
    if (turnFlags & TURN_WAIT_HINTS)
        setHintText(kHintJoinWait);
    takeStatusList();
    if (procSubNo == BATTLE_END)
        return;
    if (turnFlags & TURN_WAIT_HINTS)
        setHintText(kHintTurnEndWait);
}

void walkIn()
{
    openBattleWaitBox();
    frameServices(true, false);
    if (!walkInCombatants())
        return;
    if (battleWaitBox.waitBoxOpening) {
        deleteAction(battleWaitBox.waitBoxOpening);
        battleWaitBox.waitBoxOpening = nullptr;
        turnFlags &= ~(TURN_UPPER_AMBUSHED | TURN_LOWER_AMBUSHED);
    }
    startCommandInput();
    procSubNo = BATTLE_COMMAND_INPUT;
}

void commandInput()
{
    frameServices(true, true);
    updateCommandInput();
    // frameServices left the sprites out this time; they are queued here, behind
    // updateCommandInput, so changes it makes to the tasks show in the same frame.
    addTaskSprites();
    updateTimeLimit();
}

void awaitAction()
{
    frameServices(true, false);
    updateTimeLimit();
    if (takeBattleText(battleMovieRing, battleMovieText, sizeof battleMovieText)) {
        startActionPlayback(battleMovieText);
        procSubNo = BATTLE_PLAYBACK;
        return;
    }
    if (countUndecidedCombatants() >= 2)
        setHintTextGbk(kHintOthersDeciding);
}

void playback()
{
    frameServices(false, false);
    updateTimeLimit();
    // Tested ahead of the playback result: a battle ended by the flag does not count another turn.
    if (playbackEndFlag == 1) {
        procSubNo = BATTLE_END;
        return;
    }
    switch (isPlaybackDone()) {
    case PLAYBACK_TURN_OVER:
        turnNumber++;
        procSubNo = BATTLE_AWAIT_STATUS;
        break;
    case PLAYBACK_BATTLE_OVER: procSubNo = BATTLE_END; break;
    default: break;
    }
}

void endBattle()
{
    // Set before runAction so that the tasks can see the flag in the run below.
    playbackEndFlag = 1;
    runAction();
    finishBattleMovie();
    fadeOutBgm();
    copyBackBufferToBattleSurface();
    setMode(BATTLE_FRAME_OWN);
    bool weather = false;
    for (int16_t& level : battleWeather) {
        weather = weather || level != 0;
        level = 0;
    }
    if (weather)
        advanceParticles(WEATHER_FLUSH_STEPS);
    if (netHooks.markNewTransition)
        netHooks.markNewTransition();
    procSubNo = BATTLE_FADE_OUT;
}

// 1 when the battle is over and the field runs from the next frame.
int fadeOut()
{
    chatLineTail();
    int pending = fieldHooks.returnTownPending ? fieldHooks.returnTownPending() : 0;
    if (stepTransition(pending ? TRANSITION_OUT_TOWN : TRANSITION_OUT) != 1)
        return 0;
    // Reached once, in the frame the transition reports 1. The table is emptied right behind
    // deleteAllAction, since its pointers would otherwise name deleted tasks.
    setProcSub(PROC_FIELD, FIELD_BACK_FROM_BATTLE);
    deleteAllAction();
    pCombatant.fill(nullptr);
    inBattle = 0;
    sendEO(netSocket, 0);
    return 1;
}

bool showsGauge(ACTION* t)
{
    // drawGauges passes empty places as null, so the test of c has to stay ahead of the reads of
    // t.
    COMBATANT* c = combatantOf(t);
    if (!c || t->colorMask != 0 || (t->flags & ACT_HIDDEN))
        return false;
    // At the exact home point the gauge shows in any motion; elsewhere only in the five motions
    // below, so a figure away from home in another motion has none.
    if (posX(t) == (float)c->homeX && posY(t) == (float)c->homeY)
        return true;
    switch (t->action) {
    case MOTION_STAND:
    case MOTION_WALK:
    case MOTION_DAMAGE:
    case MOTION_GUARD:
    case MOTION_FALLEN: return true;
    default: return false;
    }
}

void drawGauges()
{
    int first = 0, last = 19;
    if (ownBattlePosition < 10)
        last = 9;
    else if (ownBattlePosition < BATTLE_WATCHING)
        first = 10;
    for (int i = first; i <= last; i++)
        if (showsGauge(pCombatant[i]))
            drawBattleGauge(pCombatant[i]);
}

}   // namespace

int battleMusicRow(int kind, int mapKindNo, int fieldGraphic, int mapNumber)
{
    // Comes ahead of the kind check: map 1460 gives 16 even for kind 0.
    if (mapNumber >= MUSIC_OVERRIDE_FIRST_MAP && mapNumber <= MUSIC_OVERRIDE_LAST_MAP)
        return MUSIC_OVERRIDE_ROW;
    if (kind < 1 || kind > 6)
        return -1;
    // For kind 5 the column is 4: a cut map with background 238611 takes table 0 and gives 35,
    // another cut map table 1 and 26, any other map table 2 and 14.
    int table = 2;
    if (mapKindNo == MAP_KIND_CUT)
        table = std::find(kSpecialCutBackgrounds.begin(), kSpecialCutBackgrounds.end(), fieldGraphic) !=
                        kSpecialCutBackgrounds.end()
                    ? 0
                    : 1;
    return kMusicRows[table][kind - 1];
}

void copyPetGauges()
{
    if (ownBattlePosition >= BATTLE_WATCHING)
        return;
    for (size_t i = 0; i < petGaugeCopy.size(); i++) {
        const PET_DATA& p = petTable[i];
        petGaugeCopy[i] = PET_GAUGE{p.lp, p.maxLp, p.fp, p.maxFp};
    }
}

// Takes the values of the pet in battle from the task at the partner place, not from petTable. A
// watcher, a pet index out of range, a rider overlay on the own figure or an empty partner place
// leaves the old copy standing.
void updateBattlePetGauge()
{
    if (ownBattlePosition < 0 || ownBattlePosition >= BATTLE_WATCHING)
        return;
    if (battlePetIndex < 0 || battlePetIndex >= (int)petGaugeCopy.size())
        return;
    COMBATANT* own = combatantOf(pCombatant[ownBattlePosition]);
    if (own && own->riderSprite)
        return;
    int partner = getFrontBackPosition(ownBattlePosition);
    ACTION* pet = partner >= 0 && partner < BATTLE_POSITIONS ? pCombatant[partner] : nullptr;
    if (!pet)
        return;
    petGaugeCopy[battlePetIndex] = PET_GAUGE{pet->lp, pet->maxLp, pet->fp, pet->maxFp};
}

void runBattleProcess()
{
    switch (procSubNo) {
    case BATTLE_SETUP: setup(); break;
    case BATTLE_FADE_IN: fadeIn(); break;
    case BATTLE_AWAIT_STATUS: awaitStatus(); break;
    case BATTLE_WALK_IN: walkIn(); break;
    case BATTLE_COMMAND_INPUT: commandInput(); break;
    case BATTLE_AWAIT_ACTION: awaitAction(); break;
    case BATTLE_PLAYBACK: playback(); break;
    // Falls through so that the first fade-out step comes in the same frame; later frames enter at
    // BATTLE_FADE_OUT.
    case BATTLE_END: endBattle(); [[fallthrough]];
    case BATTLE_FADE_OUT:
        // Returns at once, because procSubNo now holds a field sub-state and the code below could
        // overwrite it with BATTLE_END.
        if (fadeOut())
            return;
        break;
    default: break;
    }
    // Setup and running fades stop here. A notice that comes in meanwhile stays set until a frame
    // in another mode, so during the fade-out it does not send the sub-state back to BATTLE_END.
    if (battleFrameMode == BATTLE_FRAME_OWN)
        return;
    drawGauges();
    updateParticles();
    // Overrides the sub-state the step above has just chosen, and is cleared so that it works
    // once.
    if (battleEndNotice == 1) {
        procSubNo = BATTLE_END;
        battleEndNotice = 0;
    }
}

void resetBattleCommandMemory()
{
    commandState.rememberedFirstKind = CMD_ATTACK;
    commandState.rememberedSecondKind = CMD_ATTACK;
    commandState.rememberedPetTech = -1;
    commandState.rememberedBattlePet = -1;
}

// The limit is read before drawBackground switches it to 0, so the setting in force comes back
// afterwards.
void redrawBattleBackground() { drawBackground(spriteLoadLimit); }
