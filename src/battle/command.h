// The battle command menu (window 26) and the per-frame command input: the
// commands of the character and of the pet or mount, their texts sent with
// "B", the defaults kept from the last turn and the 30-second countdown.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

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

enum CommandKind : int {
    CMD_ATTACK = 0,   // also guard and escape
    CMD_SKILL = 2,
    CMD_ITEM = 3,
    CMD_PET = 4,
    CMD_ROW = 6,
    CMD_REBIRTH = 8,
};

// The buttons of the menu, also the flags of chosenCommand.
enum CommandButton : int {
    BTN_ATTACK = 0,
    BTN_GUARD = 1,
    BTN_SKILL = 2,
    BTN_ITEM = 3,
    BTN_PET = 4,
    BTN_EQUIP = 5,
    BTN_ROW = 6,
    BTN_ESCAPE = 7,
    BTN_REBIRTH = 8,
    BTN_COUNT = 9,
};

enum BattleInputState : int {
    INPUT_OPEN_NEXT = 0,
    INPUT_CHAR_COMMAND = 1,
    INPUT_CHAR_DONE = 2,
    INPUT_PET_TURN = 3,
    INPUT_PET_COMMAND = 4,
    INPUT_PET_DONE = 5,
};

enum PetMenuState : int {
    PETMENU_CLOSED = 0,
    PETMENU_OPEN = 1,
    PETMENU_CHOSEN = 2,
    PETMENU_PICK_TARGET = 3,
};

constexpr int COMMAND_TIME_MS = 30000;
constexpr int ATTACK_TARGET_FLAGS = 0x475;

extern uint8_t battleMenuMode;
extern int battleMenuSlide;
extern int battleMenuOffset;
extern int battleMenuStep;
extern int battleMenuFrames;
extern int battleInputState;
extern int charCommandCount;
extern int petCommandCount;
extern int commandKind;
extern std::array<uint8_t, BTN_COUNT> chosenCommand;
extern int commandSent;
extern int secondCommandLock;
extern uint8_t rebirthUsed;
extern int rememberedFirstKind;
extern int rememberedSecondKind;
extern int rememberedPetTech;
extern int rememberedBattlePet;
extern int petMenuState;
extern int chosenSkillSlot;
extern int chosenSkillLevel;
extern int chosenItemSlot;
extern int skillLevelPending;
extern int itemReopenPending;
extern int targetPickArmed;
extern uint32_t commandDeadline;
extern int countdownOn;
extern int lastCountdownSecond;
extern int techButtonHit;
extern ACTION* itemWindowOpening;
extern ACTION* petWindowOpening;

// The descriptor of window 26.
void installBattleMenu();

void startCommandInput();
void updateCommandInput();
void updateCommandCountdown();
void openBattleMenu(int mode, int x, int y);
void closeBattleMenu();
void closeBattleChoices();
// Sends one command text with "B" (not while only watching).
void sendBattleCommand(const char* text);

// The bottom bar's and the shortcut keys' choosers: -1 when the command may
// be chosen now, else 0.
int canChooseBattleSkill();
int canChooseBattleItem();
int canChooseBattlePet();
void chooseBattleSkill();
void chooseBattleItem();
void chooseBattlePet();

// The skill and tech lists' callbacks.
void onBattleSkillChosen(int slot, int level);
void onPetTechChosen(int row, int unused);
void onMountTechChosen(int row, int unused);

// The buttons' handlers of window 26.
int onBattleAttack(int index, int flags);
int onBattleGuard(int index, int flags);
int onBattleSkillButton(int index, int flags);
int onBattleItemButton(int index, int flags);
int onBattlePetButton(int index, int flags);
int onBattleFormation(int index, int flags);
int onBattleEscape(int index, int flags);
int onBattleRebirth(int index, int flags);
int onBattleTechButton(int index, int flags);
