/*
 * Turns a gesture number into a request to the server and a motion shown at once on the own
 * character. Both tables are indexed by the gesture after any fallback to standing, so what is
 * sent and what is shown agree.
 */
#include "ui/gesture.h"

#include "core/log.h"
#include "core/mapview.h"
#include "core/proc.h"
#include "core/status.h"
#include "platform/platform.h"
#include "ui/hooks.h"
#include "ui/winhooks.h"

const std::array<int, GESTURE_COUNT> gestureActionCode{11, 31, 12, 30, 16, 10, 13, 5,  14,
                                                       9,  15, 8,  7,  6,  18, 3,  19, 17};
const std::array<int, GESTURE_COUNT> gestureMotion{11, 0, 12, 1, 16, 10, 13, 5, 14, 9, 15, 8, 7, 6, 18, 3, 19, 17};

namespace {

// The three families of the standard character models.
bool isStandardModel(int graphicNo)
{
    return (graphicNo >= 100000 && graphicNo <= 100999) || (graphicNo >= 105000 && graphicNo <= 106800) ||
           (graphicNo >= 110350 && graphicNo <= 110373);
}

// The poses a mount or another model cannot show; they become "stand".
bool needsStandardModel(int gesture) { return gesture % 2 == 0 || gesture == GESTURE_ROCK; }

}   // namespace

void performGesture(int gesture)
{
    ACTION* own = uiHooks.getPlayerChara ? uiHooks.getPlayerChara() : nullptr;
    if (!own || procNo == PROC_BATTLE || eventWait || eventWait2 || encountWait || gesture < 0)
        return;
    if (gesture >= GESTURE_COUNT) {
        logOnce("performGesture: no gesture %d", gesture);
        return;
    }
    uint32_t now = plat::getTickCount();
    // Strictly more than the interval must pass: after a gesture at tick 1000, tick 1500 is
    // refused and 1501 passes. Widening to 64 bits keeps the sum from wrapping.
    if ((int64_t)now <= (int64_t)lastGestureTick + GESTURE_INTERVAL_MS)
        return;
    bool riding = uiHooks.playerRidesMount && uiHooks.playerRidesMount();
    int model = uiHooks.playerModelGraphic ? uiHooks.playerModelGraphic() : playerStatus.graphicNo;
    // When riding or on another model, wave (2) is even and becomes stand (1), sending code 31 and
    // showing motion 0, while walk (3) is kept.
    if ((riding || !isStandardModel(model)) && needsStandardModel(gesture))
        gesture = GESTURE_STAND;
    if (uiHooks.sendHudRequest)
        uiHooks.sendHudRequest(HREQ_GESTURE, playerGridX, playerGridY, gestureActionCode[(size_t)gesture]);
    if (uiHooks.showPlayerMotion)
        uiHooks.showPlayerMotion(gestureMotion[(size_t)gesture]);
    lastGestureTick = now;
}
