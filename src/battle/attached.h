// Small effect tasks of the combatants and the playback: one-shot sprites,
// screen flashes, the tile overlay, the marks and auras that stay on a
// combatant, the fade image, afterimages, doubles and the rider overlays.
// The ones the combatant codes call are declared in combatant_links.h and
// playback_seam.h.
#pragma once

#include <cstdint>

struct ACTION;

// A sprite at (x, y) half transparent on alternate frames or by alpha;
// sorted 1 takes part in the depth order.
ACTION* spawnFlashSprite(float x, float y, int graphic, int sorted, int displayPriority);
// A flash at a drawn position; runScreenFlash plays a task once and ends it.
ACTION* spawnScreenFlash(int x, int y);
void runScreenFlash(ACTION* task);
// The tile overlay (drawTileOverlay): rows 0-5, phases 0-15.
constexpr int TILE_OVERLAY_ROWS = 6;
constexpr int TILE_OVERLAY_PHASES = 16;
int tileOverlayGraphic(int row, int phase);
extern int tileOverlayPhase;   // 0-15, up and down
extern int tileOverlayStep;    // +1 or -1

// Makes the attachments of a combatant match its status flags.
void refreshStatusEffects(ACTION* combatant);
// The state word of fadeImage's image.
enum FadeState : int {
    FADE_IN = 0,
    FADE_OUT = 2,
};

// The overlays drawn on a combatant; updateRiderSprite and
// updateSecondSprite keep them on their owner each frame.
ACTION* createRiderOverlay(ACTION* owner, int graphic);
ACTION* createSecondOverlay(ACTION* owner, int graphic);

// The notice in the middle of the field (showFieldNotice), while it shows.
extern ACTION* fieldNoticeTask;
