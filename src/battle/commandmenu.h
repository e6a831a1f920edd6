// The battle command menu (window 26): the sliding row of command buttons
// of the character, the tech button, name and FP of the pet or mount, and
// the choosers the bottom bar and the shortcut keys call.
#pragma once

#include <cstdint>

enum BattleMenuMode : uint8_t {
    MENU_ONLY_COMMAND = 0,
    MENU_FIRST_COMMAND = 1,
    MENU_SECOND_COMMAND = 2,
    MENU_PET = 3,
    MENU_MOUNT = 4,
};

enum BattleMenuSlide : int {
    SLIDE_SHOWN = 0,
    SLIDE_IN = 1,
    SLIDE_OUT = 2,
    SLIDE_HIDDEN = 3,
};

enum BattleMenuControl : int {
    MC_ATTACK = 0,
    MC_GUARD = 1,
    MC_SKILL = 2,
    MC_ITEM = 3,
    MC_PET = 4,
    MC_ROW = 5,
    MC_ESCAPE = 6,
    MC_REBIRTH = 7,
    MC_TECH = 8,
    MC_MOUNT_ESCAPE = 9,
    MC_NAME = 10,
    MC_FP = 11,
    MC_TECH_NAME = 12,
    MC_BACKGROUND = 13,
    MC_COUNT = 14,
};

// The menu's mode and its slide: offset (the window's y), step and frames
// of the slide under way.
struct BATTLE_MENU_WINDOW {
    uint8_t battleMenuMode = MENU_ONLY_COMMAND;
    int battleMenuSlide = SLIDE_HIDDEN;
    int battleMenuOffset = 0;
    int battleMenuStep = 0;
    int battleMenuFrames = 0;
};
extern BATTLE_MENU_WINDOW battleMenuWindow;

// Starts the window's state afresh and installs its descriptor.
void installBattleMenuWindow();

// Opens the menu in a mode (or keeps it open) and slides it in at x.
void openBattleMenu(int mode, int x, int y);
// Slides the menu out and closes the skill, item and pet windows.
void closeBattleMenu();

// The bottom bar's and the shortcut keys' choosers: -1 when the command may
// be chosen now (the menu open and shown, the player a combatant, a
// character's mode, no second-command lock, not chosen yet), else 0; the
// choosers then choose it as its button does.
int canChooseBattleSkill();
int canChooseBattleItem();
int canChooseBattlePet();
void chooseBattleSkill();
void chooseBattleItem();
void chooseBattlePet();

int slideBattleMenu(int input);
int drawBattleMenu(int input);
int onBattleAttack(int index, int flags);
int onBattleGuard(int index, int flags);
int onBattleSkillButton(int index, int flags);
int onBattleItemButton(int index, int flags);
int onBattlePetButton(int index, int flags);
int onBattleFormation(int index, int flags);
int onBattleEscape(int index, int flags);
int onBattleRebirth(int index, int flags);
int onBattleTechButton(int index, int flags);
