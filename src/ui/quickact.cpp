/*
 * Saves screenshots and steps the name-label mode, which wraps from 5 to 0.
 */
#include "ui/quickact.h"

#include "core/savedata.h"
#include "graphics/primitives.h"
#include "platform/platform.h"

namespace {
constexpr uint32_t SHOT_GAP_MS = 500;
constexpr int NAME_LABEL_MODES = 6;
}   // namespace

void takeScreenShotGuarded()
{
    if ((uint64_t)plat::getTickCount() < (uint64_t)lastShotTick + SHOT_GAP_MS)
        return;
    saveScreenShot();
    // Read again after saving, so the gap runs from the end of the save.
    lastShotTick = plat::getTickCount();
}

void stepNameLabelMode()
{
    f11Mode = (f11Mode + 1) % NAME_LABEL_MODES;
    collectOptionSettings();
    writeSaveData();
}
