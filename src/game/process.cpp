#include "game/process.h"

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
#include "windows/service/servicewin.h"

int installedEdition = -1;
int warpCount = 0;
int fieldWait = 0;
int fieldShown = 0;
int backFromBattle = 0;
int serverBgmPending = 0, serverBgmCode = -1;
int fieldBgmRow = 0;
int returnTownFlag = 0;
int mapPaletteReq = -2;

// The transition kinds picked when the field redraws after a battle.
static int returnKind = 13;

void captureTransitionScreen()
{
    copyBackBufferToBattleSurface();
}

void updateDayPalette()
{
    int p = getDayPhase(&gameTime);
    if (p != dayPhase) {
        dayPhase = p;
        if (autoDayPalette == 1) changePalette(p, 3600);
    }
    updateTimeLimit();
}

void applyMapPalette()
{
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
    limitSpriteLoad(0);
    drawDispList();
    copyBackBufferToBattleSurface();
    limitSpriteLoad(1);
    emptyQueues();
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
// view and the particles first.
static void redrawIntoTransitionSurface(bool newMap)
{
    emptyQueues();
    if (newMap) {
        invalidateView();
        if (mapKindChanged())
            initParticles();
    }
    runAction();
    addTaskSprites();
    redrawFieldMap();
    drawQueuesIntoTransitionSurface();
}

// The common tail of a transition frame.
static void transitionTail()
{
    handleEditKeys();
    addEditText(&chatInput);
    drawImeComposition();
    drawEditCursor();
}

// Applies a pending server music code: stores the wanted row for the
// character and asks for the change.
static void applyServerBgm()
{
    if (!serverBgmPending)
        return;
    setServerBgm(serverBgmCode);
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
    resetWindowsForProc();
    clearPartyChains();
    checkUnreadMail();
    setEditFocus(&chatInput);
}

static void fieldLoop()
{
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
    runAction();
    addTaskSprites();
    updateParticles();
    redrawFieldMap();
    handleEditKeys();
    browseInputHistory();
    runWindowSystem();
    drawImeComposition();
    drawEditCursor();
    updateDayPalette();

    if (battleStart != 1)
        return;
    mapWindowWasOpen = isMapWindowOpen();
    deletePlayerChara();
    clearObjectTable();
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
    resetWindowsForProc();
    deletePartyChains();
    playSe(201, 320);
    fieldBgmRow = bgmNo;
    stopBgm();
    procSubNo = 4;
}

void runFieldProc()
{
    switch (procSubNo) {
    case 0:
        backFromBattle = 0;
        fieldShown = 0;
        battleStart = 0;
        procSubNo = 100;
        [[fallthrough]];
    case 100:
        fieldEntryWork();
        procSubNo = 101;
        [[fallthrough]];
    case 101:
        if (fieldDataWait != 0) {
            frameMode = 0;
            break;
        }
        procSubNo = 102;
        [[fallthrough]];
    case 102:
        fieldWait = 0;
        procSubNo = 104;
        break;
    case 104:
        if (waitBlankFrames(5))
            break;
        setRebirthOff();
        redrawIntoTransitionSurface(false);
        fieldMusicOnEntry();
        frameMode = 2;
        newTransition = 1;
        playTransition(15, 8, 2.0f);
        applyMapPalette();
        procSubNo = 103;
        break;
    case 103:
        frameMode = 2;
        if (playTransition(15, 8, 2.0f) == 1) {
            fieldShown = 1;
            placeNoticeTick = plat::getTickCount();
            procSubNo = 20;
        }
        break;
    case 20:
        frameMode = 0;
        drawFieldFirstFrame();
        procSubNo = 3;
        [[fallthrough]];
    case 3:
        fieldLoop();
        break;
    case 4:
        captureTransitionScreen();
        frameMode = 2;
        resetWindowsForProc();
        deletePartyChains();
        transitionTail();
        procSubNo = 5;
        break;
    case 5:
        if (playTransition(12, 8, 2.0f) == 1)
            setProc(10);
        transitionTail();
        break;
    case 1:
        fieldWait = 0;
        procSubNo = 11;
        break;
    case 11:
        if (waitBlankFrames(30))
            break;
        backFromBattle = 1;
        fieldEntryWork();
        if (fieldShown == 1) {
            updateViewWindow();
            redrawIntoTransitionSurface(false);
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
            returnKind = returnTownFlag == 1 ? 15 : 13;
            newTransition = 1;
            playTransition(returnKind, 8, 2.0f);
            transitionTail();
            procSubNo = 2;
        } else {
            fieldShown = 1;
            transitionTail();
            procSubNo = 3;
        }
        break;
    case 2:
        if (playTransition(returnKind, 8, 2.0f) == 1) {
            returnTownFlag = 0;
            eventWait = 0;
            procSubNo = 20;
        }
        transitionTail();
        break;
    case 200:
        newTransition = 1;
        captureTransitionScreen();
        setNextFrameTimeNow();
        resetWindowsForProc();
        procSubNo = 201;
        [[fallthrough]];
    case 201:
        frameMode = 2;
        if ((returnTownFlag == 1 ? playTransition(14, 8, 2.0f) : playTransition(16, 32, 2.0f)) == 1)
            procSubNo = 202;
        transitionTail();
        break;
    case 202:
        if (eventWait) {
            frameMode = 0;
            runWindowSystem();
            drawImeComposition();
            break;
        }
        eventWait = 0;
        fieldWait = 0;
        procSubNo = 205;
        break;
    case 205:
        if (waitBlankFrames(5))
            break;
        applyMapPalette();
        updatePalette();
        redrawIntoTransitionSurface(true);
        newTransition = 1;
        applyMapPalette();
        procSubNo = 204;
        [[fallthrough]];
    case 204:
        frameMode = 2;
        if ((returnTownFlag == 1 ? playTransition(15, 8, 2.0f) : playTransition(17, 32, 2.0f)) == 1) {
            resetWindowsForProc();
            placeNoticeTick = plat::getTickCount();
            returnTownFlag = 0;
            applyServerBgm();
            closeNewWindows();
            runWindowSystem();
            procSubNo = 20;
        }
        transitionTail();
        break;
    case 250:
        resetWindowsForProc();
        removeWindParticles();
        sortDispList();
        drawDispList();
        setNextFrameTimeNow();
        newTransition = 1;
        applyMapPalette();
        startFlight();
        procSubNo = 251;
        [[fallthrough]];
    case 251:
        frameMode = 0;
        drawSkyScreen();
        applyMapPalette();
        clearPickRequests();
        runAction();
        addTaskSprites();
        handleEditKeys();
        browseInputHistory();
        runWindowSystem();
        drawImeComposition();
        drawEditCursor();
        updateDayPalette();
        break;
    case 252:
        warpCount = 0;
        resetWindowsForProc();
        placeNoticeTick = plat::getTickCount();
        removeWindParticles();
        applyMapPalette();
        runAction();
        redrawFieldMap();
        runWindowSystem();
        sortDispList();
        clearBackBuffer();
        drawDispList();
        emptyQueues();
        runAction();
        addTaskSprites();
        redrawFieldMap();
        returnTownFlag = 0;
        applyServerBgm();
        procSubNo = 20;
        break;
    default:
        break;
    }
}

void startWarp()
{
    rememberMapNumbers();
    if (returnTownFlag == 0 && findPartyChain(playerObjectId()) != nullptr) {
        if (warpCount == 0) {
            procSubNo = 250;
            saveFlightParty();
        } else {
            procSubNo = 252;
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
    resetWindowsForProc();
    clearPartyChains();
    warpCount = 0;
    placeName[0] = 0;
    setProc(6);
    fadeOutBgm();
    clearItemSlotLocks();
}

// Process 11: the connection was lost.
static void runConnectionLost()
{
    if (procSubNo == 0) {
        deletePlayerChara();
        resetObjectTable();
        deleteAllAction();
        resetWindowsForProc();
        clearPartyChains();
        newTransition = 1;
        captureTransitionScreen();
        frameMode = 2;
        fadeOutBgm();
        setNextFrameTimeNow();
        procSubNo = 1;
    } else if (procSubNo == 1) {
        if (playTransition(2, 0, 0.6f) == 1) {
            frameMode = 0;
            procSubNo = 2;
        }
    }
    if (drawDisconnectNotice() == 0) {
        runAction();
        addTaskSprites();
        return;
    }
    saveSettings();
    deletePlayerChara();
    resetObjectTable();
    closeNetwork();
    installedEdition = getInstalledEdition();
    changePalette(installedEdition == 3 ? 27 : 0, 0);
    setProc(2);
    deleteAllAction();
    netBroken = 0;
}

static void runTitleForEdition()
{
    switch (installedEdition) {
    case 0:
    case 1:
        runTitleProc();
        break;
    case 2:
        runTitleProc2();
        break;
    case 3:
        runTitleProc3();
        break;
    case 4:
        runTitleProc4();
        break;
    default:
        break;
    }
}

void runProc()
{
    takeProcRequest();
    switch (procNo) {
    case 1:
        frameMode = 0;
        handleEditKeys();
        runTitleForEdition();
        runAction();
        addTaskSprites();
        drawImeComposition();
        drawEditCursor();
        break;
    case 2:
        frameMode = 0;
        runServerListProc();
        runAction();
        addTaskSprites();
        break;
    case 3:
        frameMode = 0;
        runCharSelectProc();
        runAction();
        addTaskSprites();
        break;
    case 4:
        frameMode = 0;
        handleEditKeys();
        runCharCreateProc();
        runAction();
        addTaskSprites();
        drawImeComposition();
        drawEditCursor();
        break;
    case 5:
        runEntryReset();
        break;
    case 6:
        frameMode = 0;
        runLoginProc();
        runAction();
        addTaskSprites();
        break;
    case 7:
        runLogoutProc();
        runAction();
        break;
    case 9:
        runFieldProc();
        break;
    case 10:
        runBattleProcess();
        break;
    case 11:
        runConnectionLost();
        break;
    default:
        break;
    }
}
