// The battle, as far as the rest of the game calls it.
#pragma once

extern int battleStart;
extern int battleFieldGraphic;

void runBattleProcess();
void updateScreenShake();
void resetBattleCommandMemory();
// A battle of kind 1-6 begins (the "EN" answer): start flag, background,
// turn counter, empty text queues, first "A" armed.
void beginBattle(int kind, int fieldGraphic);
// The result windows' level-up test.
int checkResultLevelUp();
// Draws the battle background into the battle surface again (after the
// display was made anew).
void redrawBattleBackground();
