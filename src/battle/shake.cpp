#include "battle/shake.h"

#include "battle/battle.h"
#include "core/action.h"
#include "core/mathutil.h"
#include "graphics/blit.h"
#include "graphics/display.h"

void updateScreenShake()
{
    // In slow motion the picture moves only on the frames the slowed tasks run.
    if (!(slowMotionFlag == 1 && slowMotionCnt != 0)) {
        shakeX = getRandom(-shakeAmplitude, shakeAmplitude);
        shakeY = getRandom(-shakeAmplitude, shakeAmplitude);
    }
    if (shakeOn == 1) {
        if (shakeAmplitude < shakeMax)
            shakeAmplitude++;
    } else if (shakeAmplitude > 0) {
        shakeAmplitude--;
    }
    BLT_RECT all{0, 0, 640, 480};
    bltFastClip(shakeX, shakeY, &all, pBattleSurface);
}
