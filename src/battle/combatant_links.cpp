#include "battle/combatant_links.h"

// Weak stand-ins: each gives way to the real definition of its module.
#define WEAK __attribute__((weak))

WEAK int turnFlags;
WEAK int ownBattlePosition;
WEAK int scanDone;
WEAK int playbackEndFlag;
WEAK int battlePetIndex;
WEAK char battleMovieText[4096];
WEAK int shakeX, shakeY;
WEAK int shakeMax, shakeOn;

WEAK ACTION* spawnHitSpark(ACTION*, int, int) { return nullptr; }
WEAK ACTION* spawnOneShotAt(int, int, int, int) { return nullptr; }
WEAK void showHitMarks(int, ACTION*) {}
WEAK ACTION* launchProjectile(ACTION*, COMBATANT_ARG*, int) { return nullptr; }
WEAK ACTION* launchMissile(ACTION*, COMBATANT_ARG*, int) { return nullptr; }
WEAK ACTION* launchBoomerang(ACTION*) { return nullptr; }

WEAK ACTION* spawnSpriteAt(ACTION*, int) { return nullptr; }
WEAK ACTION* spawnSpriteAtPoint(float, float, int) { return nullptr; }
WEAK ACTION* spawnBurstParticle(ACTION*, int) { return nullptr; }
WEAK ACTION* spawnRisingSpark(ACTION*) { return nullptr; }
WEAK ACTION* spawnAfterimage(ACTION*) { return nullptr; }
WEAK ACTION* spawnCombatantDouble(ACTION*) { return nullptr; }
WEAK ACTION* attachStatusMark(ACTION*, int) { return nullptr; }
WEAK ACTION* attachCentreFollower(ACTION*, int) { return nullptr; }
WEAK void setAttachedAlpha(ACTION*, int, int, uint32_t, uint32_t) {}
WEAK void updateRiderSprite(ACTION*) {}
WEAK void updateSecondSprite(ACTION*) {}
WEAK int isRidingPairFallen(ACTION*) { return 0; }

WEAK ACTION* spawnBattleEffect(ACTION*, int, int, int, int) { return nullptr; }
WEAK void showAuraHitFlash(ACTION*, ACTION*) {}
WEAK int showElementLabels(ACTION*, ACTION*) { return 0; }
WEAK int showBattleNumber(int, int, int, int, int) { return 0; }
WEAK ACTION* showPopLabel(ACTION*, int, int, int) { return nullptr; }
