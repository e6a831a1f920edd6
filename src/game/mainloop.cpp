/*
 * Runs the client one turn at a time: messages, network, sound and the current process first, then
 * the picture. Each turn empties the display and text queues, lets runProc refill them, and draws
 * them through drawBackBuffer unless the display is inactive or the loop is late. frameMode, set
 * by the processes, decides what happens to the background.
 */
#include "game/mainloop.h"

#include "battle/battle.h"
#include "core/gameclock.h"
#include "game/process.h"
#include "game/shell.h"
#include "game/startup.h"
#include "field/field.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "net/net.h"
#include "net/senders.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/input.h"
#include "ui/mouse.h"

void sendKeepAlive()
{
    if (!netReady)
        return;
    keepAliveFrames++;
    // Counts calls and not time: after a message at count 3600 the next goes out at 7200. Turns
    // that skip drawing count too.
    if (keepAliveFrames - keepAliveLast >= 3600) {
        keepAliveLast = keepAliveFrames;
        sendFC(netSocket);
    }
}

void drawBackBuffer()
{
    if (frameMode == 0)
        clearBackBuffer();
    else if (frameMode == 3)
        updateScreenShake();
    drawDispList();
    saveMapOrigin();
}

int mainLoopTurn()
{
    // Only a display that exists is rebuilt for a new drawing mode; the
    // 16-bit screen has no palette object to refill afterwards.
    if (displayExists() && drawModeSetting != drawMode) {
        drawModeChangeNotice();
        resetDisplay();
    }
    if (!pumpMessages())
        return 0;
    sendKeepAlive();
    updateGameTime(&gameTime);
    dispCount = 0;
    textItemCount = 0;
    clearTextQueue();
    pumpNetwork();
    updateSound();
    runProc();
    if (displayActive != 0) {
        updateMouse();
        sortDispList();
        pickHoverObject();
    }
    updatePalette();
    if (displayActive != 0)
        spawnFloorDrifter();
    clearKeyTriggers();

    if (displayActive == 0) {
        waitNextFrame();
        nextFrameTime += framePeriod;
        skipCount = 1;
        return 1;
    }
    // windowProc accepts key and button presses only at 2, so input starts after one turn at 1.
    if (displayActive == 1)
        displayActive = 2;
    // When late, only the drawing is dropped, as the game logic above has already run. skipCount
    // starts at 1, so at most 19 turns in a row go undrawn and the next is drawn however late it
    // is.
    if (frameClock() > nextFrameTime + frameLateLimit && skipCount < 20) {
        nextFrameTime += framePeriod;
        skipCount++;
        return 1;
    }
    drawBackBuffer();
    flipScreen();
    waitNextFrame();
    nextFrameTime += framePeriod;
    skipCount = 1;
    drawFrameCount++;
    storeWavePosition();
    return 1;
}

int runMainLoop()
{
    if (!initGame())
        return 0;
    while (mainLoopTurn()) { }
    endGame();
    return 0;
}
