// What the battle process, the status list and the command input use of the
// playback, the target choice, the combatant attachments and the pet
// techniques (playback_seam.cpp reads them from petTable). The skill window's
// lists are reached through battleHooks.
#pragma once

#include <cstdint>

struct ACTION;

// The turn's action text handed to the playback, and how far it got.
enum PlaybackState : int {
    PLAYBACK_RUNNING = 0,
    PLAYBACK_TURN_OVER = 1,     // back to the status-list wait
    PLAYBACK_BATTLE_OVER = 2,   // the text ended the battle
};
void startActionPlayback(const char* text);
int isPlaybackDone();

// The battle scene: the master task, the empty combatant table, the shake
// and the slow motion off, the pet gauges copied.
void initBattleScene();
// The rest of an unplayed text when the battle ends.
void finishBattleMovie();

// Target choice and combatant marks.
void markCommandedCombatants();
void clearCommandedMarks();
void resetTargetSelection();
// 1 when the command takes a target (the selectable ones are marked).
int setTargetChoice(int actorPosition, int flags);
// The target number under the mouse (0-19, 20 + i, 40, 41, 42) or -1.
int pickBattleTarget();
// 1 when a selectable combatant 0-19 is under the mouse.
int isTargetUnderMouse();
int findBattlePet();
int walkInCombatants();
void turnAmbushedSide();
int countUndecidedCombatants();
void drawCombatantNames();
void setKnownFlag(int position);
void drawBattleGauge(ACTION* combatant);

// Attachments of a combatant. A mount graphic of 0 or less deletes the
// rider overlay and the body shows the rider; a second graphic of 0 or
// less deletes the second sprite.
void setRiderSprite(ACTION* combatant, int riderGraphic, int mountGraphic);
void setSecondSprite(ACTION* combatant, int graphic);
ACTION* attachFollower(ACTION* owner, int dx, int dy, int graphic);
// Side marker 22326 for kind 1, else 22327 (a present one only changes).
ACTION* attachSideMarker(ACTION* owner, int kind);
ACTION* attachFlatMark(ACTION* owner, int graphic);
// The four variant marks of a figure from bits 0-3.
void setVariantMarks(ACTION* combatant, int marks);
// The four variant marks as bits 0-3.
int getVariantMarks(ACTION* combatant);
// The notice in the middle of the field; -1 deletes it.
void showFieldNotice(int graphic);

// The target flags of a pet tech, its FP cost and name.
int petTechTargetFlags(int petRow, int tech);
int petTechFpCost(int petRow, int tech);
const char* petTechName(int petRow, int tech);
// The list position of a pet tech (its bit in petTechMask); -1 unlisted.
int petTechListPosition(int petRow, int tech);
