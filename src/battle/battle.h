// The battle, as far as the rest of the game calls it.
#pragma once

extern int battleStart;
extern int battleFieldGraphic;

void runBattleProcess();
void updateScreenShake();
void resetBattleCommandMemory();
