/*
 * Runs the screen the client is in, one step per frame. runProc takes up a requested process and
 * calls the routine for procNo; the larger processes keep their own position in procSubNo. The
 * field is the biggest of them: it enters the world, loops, hands over to the battle and returns,
 * changes maps and flies. Its states prepare a picture in the transition surface, set
 * newTransition, and then call playTransition each frame until it returns 1. Nothing here shows a
 * frame itself: the routines fill queues or the back buffer, and the main loop does the rest.
 */
#include "game/process.h"
#include "game/state.h"

#include "battle/battle.h"
#include "core/album.h"
#include "core/gameclock.h"
#include "core/gamedata.h"
#include "core/action.h"
#include "core/mail.h"
#include "game/mainloop.h"
#include "core/savedata.h"
#include "game/transition.h"
#include "field/field.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"
#include "net/login.h"
#include "net/net.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/chatlog.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/notices.h"
#include "ui/winsys.h"
#include "core/chardata.h"
#include "core/status.h"
#include "windows/service/servicewin.h"

void captureTransitionScreen() { copyBackBufferToBattleSurface(); }

void updateDayPalette()
{
    int p = getDayPhase(&gameTime);
    // The phase is stored even while a map's own palette is in force, so that applyMapPalette can
    // go back to the right phase later.
    if (p != dayPhase) {
        dayPhase = p;
        if (autoDayPalette == 1)
            changePalette(p, 3600);
    }
    updateTimeLimit();
}

void applyMapPalette()
{
    // A request of -1 returns to the palette of the day phase, 0 or more fixes that palette, and
    // -2 means nothing is left to do. A request of 5 sets palette 5, turns the automatic change
    // off and becomes -2, so calling this several times a frame does no harm.
    if (mapPaletteReq == -1) {
        changePalette(dayPhase, 0);
        autoDayPalette = 1;
        mapPaletteReq = -2;
    } else if (mapPaletteReq >= 0) {
        changePalette(mapPaletteReq, 0);
        autoDayPalette = 0;
        mapPaletteReq = -2;
    }
}

// The windows rebuilt for the process and the party chains forgotten.
static void resetWindowsAndChains()
{
    resetWindowsForProc();
    clearPartyChains();
}

// The windows rebuilt and the party chains deleted with their tasks.
static void resetWindowsDeleteChains()
{
    resetWindowsForProc();
    deletePartyChains();
}

// The network floor reaches this too, through netHooks.removeWorldObjects.
void dropWorldObjects()
{
    deletePlayerChara();
    resetObjectTable();
}

// The tasks of the frame and their sprites.
static void runTasks()
{
    runAction();
    addTaskSprites();
}

static void emptyQueues()
{
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
}

// Draws the prepared queues into the back buffer and keeps a copy in the
// transition surface.
static void drawQueuesIntoTransitionSurface()
{
    sortDispList();
    clearBackBuffer();
    // The limit is lifted for this one draw and put back right after it, because the picture is
    // copied at once and is not drawn again in a later frame.
    limitSpriteLoad(0);
    drawDispList();
    copyBackBufferToBattleSurface();
    limitSpriteLoad(1);
    // The entries are already drawn; left in the queues, they would be drawn a second time by the
    // main loop in the same turn.
    emptyQueues();
    // This drawing happens outside the normal pacing. Without a new deadline the main loop could
    // think itself late and skip frames.
    setNextFrameTimeNow();
}

void drawFieldFirstFrame()
{
    updateMapOrigin();
    emptyQueues();
    drawMapFloor();
    drawQueuesIntoTransitionSurface();
}

// The redraw of the field into the transition surface; newMap re-reads the
// view and the weather first.
static void redrawIntoTransitionSurface(bool newMap)
{
    emptyQueues();
    if (newMap) {
        invalidateView();
        refreshParticlesAfterMapChange();
    }
    runTasks();
    redrawFieldMap();
    drawQueuesIntoTransitionSurface();
}

// The composition and the cursor of the focused field.
static void drawTextEntry()
{
    drawImeComposition();
    drawEditCursor();
}

// The common tail of a transition frame.
static void transitionTail()
{
    handleEditKeys();
    addEditText(&chatInput);
    drawTextEntry();
}

// The interface of a field frame: typing, the windows, the day palette.
static void fieldInterfaceFrame()
{
    handleEditKeys();
    browseInputHistory();
    runWindowSystem();
    drawTextEntry();
    updateDayPalette();
}

// Applies a pending server music code: stores the wanted row for the
// character and asks for the change.
static void applyServerBgm()
{
    // Returning early lets the arrival and landing states call this without asking whether a code
    // is pending.
    if (!serverBgmPending)
        return;
    setServerBgm(serverBgmCode);
    // Read after setServerBgm, so that the row belongs to the new code. It is also kept in
    // fieldBgmRow, from which the field resumes its music after a battle.
    int row = bgmReqNo;
    collectBgmNo(row);
    writeSaveData();
    fieldBgmRow = row;
    serverBgmPending = 0;
    bgmChangeReq = 1;
}

static void fieldMusicOnEntry()
{
    stopBgm();
    if (serverBgmPending)
        applyServerBgm();
    else
        playBgm(bgmReqNo);
}

// The blank frames before a field redraw: true while they last.
static bool waitBlankFrames(int frames)
{
    applyMapPalette();
    updateDayPalette();
    // The caller must set fieldWait to 0 beforehand, since it is not reset here. With frames = 5
    // the calls that find 0 to 4 return true and the sixth returns false, so the caller's real
    // work starts on the sixth frame.
    if (fieldWait < frames) {
        clearBackBuffer();
        fieldWait++;
        return true;
    }
    return false;
}

// Field entry work shared by sub-states 100 and 11.
static void fieldEntryWork()
{
    rebuildPlayerChara();
    placeNoticeRequest = 0;
    createObjectTasks();
    resetServerWindow();
    resetWindowsAndChains();
    checkUnreadMail();
    setEditFocus(&chatInput);
}

static void fieldLoop()
{
    // One frame of walking about. The draw lists are reset before the notices, tasks, particles
    // and map fill them, and the interface follows after the map.
    frameMode = 0;
    applyMapPalette();
    resetRecentIds();
    updateMapCursor();
    openPendingResultWindow();
    clearPickRequests();
    updateFieldWalk();
    resetDrawLists();
    showPlaceNotice();
    showFieldPlaceNotice();
    runTasks();
    updateParticles();
    redrawFieldMap();
    fieldInterfaceFrame();

    // A battle is noticed only after a complete field frame. What follows runs once, because it
    // moves procSubNo away from the loop.
    if (battleStart != 1)
        return;
    // Has to be read before the windows are closed and rebuilt below, or the answer would be lost.
    mapWindowWasOpen = isMapWindowOpen();
    deletePlayerChara();
    deleteObjectTasks();
    restorePlayerGrid();
    forgetPartyTasks();
    placeNoticeTick = 0;
    showPlaceNotice();
    placeNoticeRequest = 0;
    resetEncounterChance();
    encountWait = 0;
    inBattle = 1;
    eventWait2 = 0;
    clearFieldWaits();
    newTransition = 1;
    closeNewWindows();
    resetWindowsDeleteChains();
    playSe(201, 320);
    // The current row is saved before the music stops; FIELD_RETURN_WAIT plays it again after the
    // battle.
    fieldBgmRow = bgmNo;
    stopBgm();
    // The capture is left to the next turn, because the queues filled in this one are drawn only
    // after runProc has returned.
    procSubNo = FIELD_BATTLE_CAPTURE;
}

void runFieldProc()
{
    // A state that falls through starts the next one in the same frame; one that breaks gives the
    // main loop a turn to draw first.
    switch (procSubNo) {
    case FIELD_ENTER:
        backFromBattle = 0;
        fieldShown = 0;
        battleStart = 0;
        procSubNo = FIELD_ENTRY_WORK;
        [[fallthrough]];
    case FIELD_ENTRY_WORK:
        fieldEntryWork();
        procSubNo = FIELD_DATA_WAIT;
        [[fallthrough]];
    case FIELD_DATA_WAIT:
        // The field stays here, with a cleared background, until the wait counter is back at 0.
        // The entry work above is not repeated meanwhile.
        if (fieldDataWait != 0) {
            frameMode = 0;
            break;
        }
        procSubNo = FIELD_DATA_READY;
        [[fallthrough]];
    case FIELD_DATA_READY:
        fieldWait = 0;
        procSubNo = FIELD_ENTRY_WAIT;
        break;
    case FIELD_ENTRY_WAIT:
        if (waitBlankFrames(5))
            break;
        setRebirthOff();
        // The field is drawn into the transition surface before the transition starts, as the
        // transition is what brings it into view.
        redrawIntoTransitionSurface(false);
        fieldMusicOnEntry();
        frameMode = 2;
        newTransition = 1;
        // The first step is played at once and its result ignored; the next state goes on calling
        // with the same arguments until it gets 1.
        playTransition(15, 8, 2.0f);
        applyMapPalette();
        procSubNo = FIELD_ENTRY_TRANSITION;
        break;
    case FIELD_ENTRY_TRANSITION:
        frameMode = 2;
        if (playTransition(15, 8, 2.0f) == 1) {
            fieldShown = 1;
            placeNoticeTick = plat::getTickCount();
            procSubNo = FIELD_SHOW;
        }
        break;
    case FIELD_SHOW:
        frameMode = 0;
        drawFieldFirstFrame();
        procSubNo = FIELD_LOOP;
        [[fallthrough]];
    case FIELD_LOOP: fieldLoop(); break;
    case FIELD_BATTLE_CAPTURE:
        captureTransitionScreen();
        frameMode = 2;
        resetWindowsDeleteChains();
        transitionTail();
        procSubNo = FIELD_TO_BATTLE;
        break;
    case FIELD_TO_BATTLE:
        // Asking for the battle does not end the frame: the tail below still handles typing and
        // draws the text entry.
        if (playTransition(12, 8, 2.0f) == 1)
            setProc(PROC_BATTLE);
        transitionTail();
        break;
    case FIELD_BACK_FROM_BATTLE:
        fieldWait = 0;
        procSubNo = FIELD_RETURN_WAIT;
        break;
    case FIELD_RETURN_WAIT:
        if (waitBlankFrames(30))
            break;
        backFromBattle = 1;
        fieldEntryWork();
        // fieldShown is 0 when the battle came before the field had ever been shown. Then there is
        // no redraw, music or transition, and the loop starts directly.
        if (fieldShown == 1) {
            updateViewWindow();
            redrawIntoTransitionSurface(false);
            // A change already requested is left alone. Otherwise a pending server code goes
            // first, and without one the row saved at the start of the battle resumes.
            if (!bgmChangeReq) {
                if (serverBgmPending) {
                    applyServerBgm();
                    serverBgmCode = -1;
                } else {
                    playBgm(fieldBgmRow);
                }
                bgmChangeReq = 1;
            }
            frameMode = 2;
            // Kept in a variable so that the following frames play the same kind, even if
            // returnTownFlag changes in between.
            returnKind = returnTownFlag == 1 ? 15 : 13;
            newTransition = 1;
            playTransition(returnKind, 8, 2.0f);
            transitionTail();
            procSubNo = FIELD_RETURN_TRANSITION;
        } else {
            fieldShown = 1;
            transitionTail();
            procSubNo = FIELD_LOOP;
        }
        break;
    case FIELD_RETURN_TRANSITION:
        if (playTransition(returnKind, 8, 2.0f) == 1) {
            returnTownFlag = 0;
            eventWait = 0;
            procSubNo = FIELD_SHOW;
        }
        transitionTail();
        break;
    case FIELD_MAP_CHANGE:
        newTransition = 1;
        // The old map is copied before the windows are reset, and the next state plays its
        // transition over that copy.
        captureTransitionScreen();
        setNextFrameTimeNow();
        resetWindowsForProc();
        procSubNo = FIELD_MAP_LEAVE;
        [[fallthrough]];
    case FIELD_MAP_LEAVE:
        frameMode = 2;
        // A return to town plays 14 here and 15 on arrival; any other change of map plays 16 and
        // 17, with 32 in place of 8.
        if ((returnTownFlag == 1 ? playTransition(14, 8, 2.0f) : playTransition(16, 32, 2.0f)) == 1)
            procSubNo = FIELD_EVENT_WAIT;
        transitionTail();
        break;
    case FIELD_EVENT_WAIT:
        // The event's answer and the new map's first area.
        if (eventWait || warpAreaWait) {
            // Only the windows and the composition run while waiting; the map and its tasks are
            // left out until both waits are over.
            frameMode = 0;
            runWindowSystem();
            drawImeComposition();
            break;
        }
        eventWait = 0;
        fieldWait = 0;
        procSubNo = FIELD_MAP_WAIT;
        break;
    case FIELD_MAP_WAIT:
        if (waitBlankFrames(5))
            break;
        applyMapPalette();
        // The main loop updates the palette only after runProc, which would be too late for the
        // redraw on the next line.
        updatePalette();
        redrawIntoTransitionSurface(true);
        newTransition = 1;
        applyMapPalette();
        procSubNo = FIELD_MAP_ARRIVE;
        [[fallthrough]];
    case FIELD_MAP_ARRIVE:
        frameMode = 2;
        if ((returnTownFlag == 1 ? playTransition(15, 8, 2.0f) : playTransition(17, 32, 2.0f)) == 1) {
            resetWindowsForProc();
            placeNoticeTick = plat::getTickCount();
            // Cleared only at the end, because the condition above reads it every frame to choose
            // the transition.
            returnTownFlag = 0;
            applyServerBgm();
            closeNewWindows();
            runWindowSystem();
            procSubNo = FIELD_SHOW;
        }
        transitionTail();
        break;
    case FIELD_FLIGHT_START:
        resetWindowsForProc();
        removeWindParticles();
        sortDispList();
        drawDispList();
        setNextFrameTimeNow();
        newTransition = 1;
        applyMapPalette();
        startFlight();
        procSubNo = FIELD_FLIGHT;
        [[fallthrough]];
    // The flight has no exit of its own: it lasts until startWarp is called again and sets
    // FIELD_LANDING.
    case FIELD_FLIGHT:
        frameMode = 0;
        drawSkyScreen();
        applyMapPalette();
        clearPickRequests();
        runTasks();
        fieldInterfaceFrame();
        break;
    case FIELD_LANDING:
        warpCount = 0;
        resetWindowsForProc();
        placeNoticeTick = plat::getTickCount();
        removeWindParticles();
        applyMapPalette();
        // Tasks and map are run twice. The first pass is drawn straight into the back buffer and
        // its queues are emptied; the second refills them for the main loop's own drawing.
        runAction();
        redrawFieldMap();
        runWindowSystem();
        sortDispList();
        clearBackBuffer();
        drawDispList();
        emptyQueues();
        runTasks();
        redrawFieldMap();
        returnTownFlag = 0;
        applyServerBgm();
        procSubNo = FIELD_SHOW;
        break;
    default: break;
    }
}

void startWarp()
{
    rememberParticleLevels();
    // Flight needs the own character in a party chain and no return to town. The first call finds
    // warpCount 0 and starts the flight, the second finds 1 and lands, and the landing state sets
    // the count back to 0. In the other branch procSubNo stays as the caller left it.
    if (returnTownFlag == 0 && findPartyChain(playerObjectId()) != nullptr) {
        if (warpCount == 0) {
            procSubNo = FIELD_FLIGHT_START;
            // The party has to be saved before the chains are deleted at the end of this function.
            saveFlightParty();
        } else {
            procSubNo = FIELD_LANDING;
        }
        warpCount++;
    } else {
        warpCount = 0;
        if (returnTownFlag == 1)
            clearPlayerCarried();
    }
    deletePartyChains();
}

// Process 5: everything reset before entering the world, in one frame.
static void runEntryReset()
{
    resetImeOpenStatus();
    initChatLog();
    clearRouteStop();
    resetField();
    clearGameData();
    resetObjectTable();
    resetServerWindow();
    resetFieldRequests();
    initParticles();
    resetDrawLists();
    battleStart = 0;
    loggingOut = 0;
    initPendingNotices();
    resetBattleCommandMemory();
    clearPendingNotices();
    clearMailData();
    loadMailData();
    serverBgmCode = -1;
    serverBgmPending = 0;
    returnTownFlag = 0;
    loadAlbum();
    resetWindowsAndChains();
    warpCount = 0;
    mapName[0] = 0;
    // This does not leave the function; the two lines below still run in the same frame.
    setProc(PROC_LOGIN);
    fadeOutBgm();
    clearItemSlotLocks();
}

// Process 11: the connection was lost.
static void runConnectionLost()
{
    // The first frame only prepares and captures; the fade starts in the next one, as the branches
    // exclude each other.
    if (procSubNo == LOST_START) {
        dropWorldObjects();
        deleteAllAction();
        resetWindowsAndChains();
        newTransition = 1;
        captureTransitionScreen();
        frameMode = 2;
        fadeOutBgm();
        setNextFrameTimeNow();
        procSubNo = LOST_FADE;
    } else if (procSubNo == LOST_FADE) {
        if (playTransition(2, 0, 0.6f) == 1) {
            frameMode = 0;
            procSubNo = LOST_NOTICE;
        }
    }
    // The notice is drawn in every frame, during the fade as well. Until it returns something
    // other than 0 the tasks keep running; after that the connection is closed and the server list
    // requested.
    if (drawDisconnectNotice() == 0) {
        runTasks();
        return;
    }
    saveSettings();
    dropWorldObjects();
    closeNetwork();
    // Read again before the palette is chosen, because edition 3 uses palette 27 and the others 0.
    installedEdition = getInstalledEdition();
    changePalette(installedEdition == 3 ? 27 : 0, 0);
    setProc(PROC_SERVER_SELECT);
    deleteAllAction();
    netBroken = 0;
}

static void runTitleForEdition()
{
    // Editions 0 and 1 share one title; a number outside 0 to 4 runs none.
    switch (installedEdition) {
    case 0:
    case 1: runTitleProc(); break;
    case 2: runTitleProc2(); break;
    case 3: runTitleProc3(); break;
    case 4: runTitleProc4(); break;
    default: break;
    }
}

void runProc()
{
    // Requests are taken only here, before the choice, so that a whole frame belongs to one
    // process.
    takeProcRequest();
    switch (procNo) {
    case PROC_TITLE:
        frameMode = 0;
        handleEditKeys();
        runTitleForEdition();
        runTasks();
        drawTextEntry();
        break;
    case PROC_SERVER_SELECT:
        frameMode = 0;
        runServerListProc();
        runTasks();
        break;
    case PROC_CHAR_SELECT:
        frameMode = 0;
        runCharSelectProc();
        runTasks();
        break;
    case PROC_CHAR_CREATE:
        frameMode = 0;
        handleEditKeys();
        runCharCreateProc();
        runTasks();
        drawTextEntry();
        break;
    case PROC_ENTRY_RESET: runEntryReset(); break;
    case PROC_LOGIN:
        frameMode = 0;
        runLoginProc();
        runTasks();
        break;
    case PROC_LOGOUT:
        runLogoutProc();
        // The tasks move on during the logout, but unlike in runTasks their sprites are not
        // queued.
        runAction();
        break;
    case PROC_FIELD: runFieldProc(); break;
    case PROC_BATTLE: runBattleProcess(); break;
    case PROC_CONNECTION_LOST: runConnectionLost(); break;
    default: break;
    }
}
