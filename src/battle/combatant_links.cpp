#include "battle/combatant_links.h"

#include "battle/combatant.h"

// Stand-ins for the effects and one-shots that come with their own modules;
// a module that defines one of these deletes its stand-in here.


ACTION* spawnHitSpark(ACTION*, int, int) { return nullptr; }
ACTION* spawnOneShotAt(int, int, int, int) { return nullptr; }
void showHitMarks(int, ACTION*) {}
ACTION* launchProjectile(ACTION*, COMBATANT_ARG*, int) { return nullptr; }
ACTION* launchMissile(ACTION*, COMBATANT_ARG*, int) { return nullptr; }
ACTION* launchBoomerang(ACTION*) { return nullptr; }

ACTION* spawnSpriteAt(ACTION*, int) { return nullptr; }
ACTION* spawnSpriteAtPoint(float, float, int) { return nullptr; }
ACTION* spawnBurstParticle(ACTION*, int) { return nullptr; }
ACTION* spawnRisingSpark(ACTION*) { return nullptr; }
ACTION* spawnAfterimage(ACTION*) { return nullptr; }
ACTION* spawnCombatantDouble(ACTION*) { return nullptr; }
ACTION* attachStatusMark(ACTION*, int) { return nullptr; }
ACTION* attachCentreFollower(ACTION*, int) { return nullptr; }
void setAttachedAlpha(ACTION*, int, int, uint32_t, uint32_t) {}
void updateRiderSprite(ACTION*) {}
void updateSecondSprite(ACTION*) {}
void startScreenFlashes(int) {}

void showAuraHitFlash(ACTION*, ACTION*) {}
int showElementLabels(ACTION*, ACTION*) { return 0; }

// ---- Stand-ins for the effect codes' one-shots and attachments. ----
ACTION* showTimedSprite(ACTION*, int, int, int, int) { return nullptr; }
ACTION* fadeImage(int, int) { return nullptr; }
void drawTileOverlay(int) {}
ACTION* attachAuraMark(ACTION*, int, int) { return nullptr; }
ACTION* spawnOneShotOn(ACTION*, int) { return nullptr; }
