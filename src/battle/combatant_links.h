// What the combatants use of the rest of the battle: the battle process's
// state and the sparks, labels, numbers, overlays and effects they spawn
// (defined by the effect, one-shot and attachment modules).
#pragma once

#include <cstdint>

#include "core/action.h"

struct COMBATANT_ARG;

// Battle process and playback.
extern int turnFlags;
extern int ownBattlePosition;
extern int scanDone;
extern int playbackEndFlag;
extern int battlePetIndex;
extern char battleMovieText[4096];
extern int shakeX, shakeY;
extern int shakeMax, shakeOn;

// One-shots, projectiles and doubles.
ACTION* spawnHitSpark(ACTION* target, int graphic, int direction);
ACTION* spawnOneShotAt(int x, int y, int graphic, int direction);
void showHitMarks(int position, ACTION* me);
ACTION* launchProjectile(ACTION* shooter, COMBATANT_ARG* entry, int graphic);
ACTION* launchMissile(ACTION* shooter, COMBATANT_ARG* entry, int graphicBase);
ACTION* launchBoomerang(ACTION* thrower);

// Attached sprites and overlays.
ACTION* spawnSpriteAt(ACTION* owner, int graphic);
ACTION* spawnSpriteAtPoint(float x, float y, int graphic);
ACTION* spawnBurstParticle(ACTION* owner, int graphic);
ACTION* spawnRisingSpark(ACTION* owner);
ACTION* spawnAfterimage(ACTION* combatant);
ACTION* spawnCombatantDouble(ACTION* combatant);
ACTION* attachStatusMark(ACTION* owner, int graphic);
ACTION* attachCentreFollower(ACTION* owner, int graphic);
void setAttachedAlpha(ACTION* combatant, int alpha, int delta, uint32_t clearFlags, uint32_t setFlags);
void updateRiderSprite(ACTION* overlay);
void updateSecondSprite(ACTION* overlay);
// The side marker of kind 1 or 2; a marker already there takes the graphic.
ACTION* attachSideMarker(ACTION* owner, int kind);
// Flashes over the screen for some frames.
void startScreenFlashes(int frames);
// A rider or second-sprite overlay follows its figure to a new position.
void setOverlayOwner(ACTION* overlay, ACTION* owner, int position);
// 1 when the riding pair linked to the figure has a fallen rider or mount.
int isRidingPairFallen(ACTION* combatant);

// Effects, numbers and labels.
ACTION* spawnBattleEffect(ACTION* owner, int yOffset, int kind, int blend, int wait);
void showAuraHitFlash(ACTION* attacker, ACTION* target);
int showElementLabels(ACTION* attacker, ACTION* target);
int showBattleNumber(int x, int y, int value, int digitSet, int font);
ACTION* showPopLabel(ACTION* owner, int graphic, int dx, int dy);

// The pusher's hit counter (first word of the action task's work area).
void countPusherHit(ACTION* combatant);

// ---- Used by the effect codes (oneshots.cpp, attached.cpp). ----
// A still sprite at the owner's point plus (dx, dy) for a number of frames.
ACTION* showTimedSprite(ACTION* owner, int dx, int dy, int frames, int graphic);
// A full-screen image fading in by step a frame; state 2 fades it out.
ACTION* fadeImage(int graphic, int step);
// The full-screen tile overlay of a row (0-5), drawn for this frame.
void drawTileOverlay(int row);
// The aura mark of a type on the owner (effectTask), growing in when 1.
ACTION* attachAuraMark(ACTION* owner, int type, int growIn);
// A one-shot animation on the owner's point, deleted when it ends.
ACTION* spawnOneShotOn(ACTION* owner, int graphic);
