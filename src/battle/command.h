// The per-frame command input of the battle: the commands of the character
// and of the pet or mount, their texts sent with "B", the defaults kept from
// the last turn and the 30-second countdown. The menu it opens is window 26
// (commandmenu.h).
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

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

struct COMMAND_STATE {
    int battleInputState = INPUT_OPEN_NEXT;
    int charCommandCount = 0;
    int petCommandCount = 0;
    int commandKind = CMD_ATTACK;
    std::array<uint8_t, BTN_COUNT> chosenCommand{};
    int commandSent = 0;
    int secondCommandLock = 0;
    uint8_t rebirthUsed = 0;
    // Kept across turns and battles; forgotten by resetBattleCommandMemory.
    int rememberedFirstKind = CMD_ATTACK;
    int rememberedSecondKind = CMD_ATTACK;
    int rememberedPetTech = -1;
    int rememberedBattlePet = -1;
    int petMenuState = PETMENU_CLOSED;
    int chosenSkillSlot = 0;
    int chosenSkillLevel = 0;
    int chosenItemSlot = 0;
    int skillLevelPending = 0;
    int itemReopenPending = 0;
    int targetPickArmed = 0;
    uint32_t commandDeadline = 0;
    int countdownOn = 0;
    int lastCountdownSecond = 0;
    // The display number of the tech button's sprite last frame, -2 none.
    int techButtonHit = -2;
    // The opening effects of the battle item and pet windows.
    ACTION* itemWindowOpening = nullptr;
    ACTION* petWindowOpening = nullptr;
};
extern COMMAND_STATE commandState;

void startCommandInput();
void updateCommandInput();
void updateCommandCountdown();
// Clears the chosen flags and closes the skill, item and pet windows.
void closeBattleChoices();
// Sends one command text with "B".
void sendBattleCommand(const char* text);

// What the menu's buttons and the choosers share with the input.
// The player only watches (position 20 or more).
bool watchingBattle();
ACTION* ownCombatantTask();
// The combatant on the player's partner position (his pet), or null.
ACTION* partnerCombatantTask();
// The combatant's second name when set, else its name.
const char* shownCombatantName(ACTION* t);
// Chooses a button's command: the other choices closed, the button's flag
// and the command kind set, the target selection reset.
void chooseCommandButton(int button, int kind);
// A command that goes out at once with its button (guard, row, escape,
// rebirth): chosen, sent, sound 57.
void giveCommandAtOnce(int button, int kind, const char* text);
// The attack, skill, item and pet commands as their buttons choose them.
void chooseAttackCommand();
void chooseSkillCommand();
void chooseItemCommand();
void choosePetCommand();
// The skill list of the skill command, and the tech list of the pet (or,
// with mount, of the mount).
void openSkillCommandList();
// The ability list of one skill again (its target is being picked).
void openSkillLevelList(int skill);
void openTechListOf(bool mount);
// The skill window: open or opening; closed with its opening dropped.
bool battleSkillWindowUp();
void closeBattleSkillWindow();
// The battle item (27) and pet (28) windows: opened with their effect,
// closed with it cancelled; up while open or opening.
void openBattleItemWindow();
void openBattlePetWindow();
void closeBattleSubWindows();
bool battleItemWindowUp();
bool battlePetWindowUp();

// The skill and tech lists' callbacks.
void onBattleSkillChosen(int slot, int level);
void onPetTechChosen(int tech);
void onMountTechChosen(int tech);
