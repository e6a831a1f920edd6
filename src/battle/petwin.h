// The battle pet window (28): the player's waiting pets and the one in the
// battle, in the pet list's order; a row summons a waiting pet ("M" with
// its pet row), the recall button calls the battle pet back ("M" 255).
// It sends its command with "B", sets commandSent and closes itself.
#pragma once

enum BattlePetControl : int {
    BP_CLOSE = 0,
    BP_RECALL = 1,
    BP_ROW = 2,   // 2-4
    BP_BACKGROUND = 5,
    BP_PANEL = 6,
    BP_SIDE = 7,
    BP_COUNT = 8,
};

constexpr int BATTLE_PET_ROWS = 3;
constexpr int BATTLE_PET_RACES = 10;
// The "M" row that recalls the pet in the battle.
constexpr int BATTLE_RECALL = 255;

// Installs window 28.
void installBattlePetWindow();

// The petTable row shown on row k (0-2): the k-th pet in petOrder among
// those in use that wait (state 1) or fight (state 2); -1 none.
int battlePetOfRow(int k);

int initBattlePetWindow(int input);
int onSummonPet(int index, int flags);
int onRecallPet(int index, int flags);
