/*
 * Puts the field's shared state back to its starting values, so that no position, route, wait or
 * pending event of an earlier map carries over into the next.
 */
#include "field/field.h"

#include "core/proc.h"
#include "field/map.h"
#include "graphics/displist.h"
#include "sound/sound.h"

void resetField()
{
    inBattle = 0;
    setMap(0, 0, 0, 0, 0, 0, 0, 0);
    setPlayerGrid(0, 0);
    lastDrawnCellX = lastDrawnCellY = 0;
    fieldDataWait = 3;
    updateViewWindow();
    viewReloadRequest = 0;
    routeNum = 0;
    walkState.walkStepNum = 0;
    routeWanted = 0;
    cursorState.holdWalk = 0;
    encountSteps = 0;
    encountRate = 0;
    encountWait = eventWait = eventWait2 = 0;
    walkState.walkBlocked = 0;
    cursorState.mapHoldMs = cursorState.mapPressTime = 0;
    // -1 stands for none, since 0 is itself a direction.
    pendingFaceDir = -1;
    eventSeqPending = event2SeqPending = -1;
    eventAnswerWait = 0;
    mapWait = 0;
    warpAreaWait = 0;
    warpByEvent = 0;
    mapOriginX = mapOriginY = 0;
    initTileRemap();
}
