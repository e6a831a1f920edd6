// The small tasks a combatant makes for itself: one-shots on a figure or at
// a point, looping followers, and the projectiles with the sprite that flies
// above them. The ones the combatant codes call are in combatant_links.h.
#pragma once

#include <cstdint>

#include "core/action.h"

// The procedure of attachFollower's looping followers: at the owner's
// screen position + (dx, dy), ended with the owner.
void runAttachedFollower(ACTION* task);
// The sprite that flies at mid-height above a carrier toward (x2, y2).
ACTION* spawnMissileSprite(ACTION* carrier, float x1, float y1, float x2, float y2, int graphic);
void runMissileSprite(ACTION* task);
// The sixteenth of the circle (0-15) of an angle in degrees: sector 0
// spans -11.25 to 11.25.
int missileSector(float angle);

// Shared by the one-shot and attached tasks.
// A battle sprite task at (x, y): its procedure, graphic, display layer and
// flags, a zeroed work area of workSize bytes; null when none can be made.
ACTION* newBattleSprite(float x, float y, int graphic, uint8_t layer, uint32_t flags, ActionFunc func,
                        uint32_t workSize = 0);
// The drawn position from the float position.
void placeAtFloats(ACTION* t);
// 1 when the task is in the task list and not marked deleted; a pointer
// that is no longer listed is never read.
int isLiveTask(const ACTION* task);
// 1 when the task is listed at all (deleted or not).
int isListedTask(const ACTION* task);
// One play-once step; 1 when the one-shot is over: its animation ended,
// could not be found or loaded, or its graphic is no animation at all.
int stepOneShot(ACTION* task);
// The width and height of the task's current image (0 when unreadable).
void currentImageSize(ACTION* task, int* w, int* h);
