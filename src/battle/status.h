// The battle's texts from the server: the queues of status lists and action
// texts, the turn prompt, the commanded mask and the end of the view, the
// field readers over the texts and the status list itself.
#pragma once

#include <array>
#include <cstdint>

constexpr int BATTLE_TEXT_SIZE = 4096;
// More slots than the server ever sends ahead of the client; a text that
// finds the queue full is dropped (and logged), never written over one
// that was not read yet.
constexpr int BATTLE_RING_SLOTS = 16;

// Texts waiting in arrival order: readIndex is the oldest, unread the count.
struct BATTLE_TEXT_RING {
    std::array<std::array<char, BATTLE_TEXT_SIZE>, BATTLE_RING_SLOTS> slots;
    int readIndex;
    int unread;
};

// What the first letters of a "B" text say.
enum BattleTextKind : int {
    BTEXT_NONE = 0,
    BTEXT_STATUS = 1,      // 'C'
    BTEXT_PROMPT = 2,      // 'P'
    BTEXT_COMMANDED = 3,   // 'A'
    BTEXT_END_VIEW = 4,    // second letter 'U'
    BTEXT_ACTION = 5,      // 'M'
};

// turnFlags bits
enum TurnFlag : int {
    TURN_UPPER_AMBUSHED = 0x1,
    TURN_LOWER_AMBUSHED = 0x2,
    TURN_NO_CHAR_COMMAND = 0x4,
    TURN_NO_PET_COMMAND = 0x8,
    TURN_ONE_COMMAND = 0x10,
    TURN_PET_IN_BATTLE = 0x20,
    TURN_WAIT_HINTS = 0x40,
    TURN_OWN_REACH = 0x80,
    TURN_MOUNT_SECOND_N = 0x20000,
};

// Flag word of a status list
enum BattleStatusFlag : int {
    BSTATUS_NOTICE_MASK = 0x1f,
    BSTATUS_BATTLE_OVER = 0x20,
};

extern BATTLE_TEXT_RING battleStatusRing;
extern BATTLE_TEXT_RING battleMovieRing;
extern char battleStatusText[BATTLE_TEXT_SIZE];
extern char battleMovieText[BATTLE_TEXT_SIZE];

extern int battleKind;
extern int turnCounterOn;
extern int battleStatusFlags;
extern int battleEndNotice;
// "P": the player's position next turn, the turn's flags, the masks of the
// usable skills and pet techs, a value nothing reads, the mount's pet row.
extern int nextOwnPosition;
extern int turnFlags;
extern int skillMask;
extern int petTechMask;
extern int turnPromptValue5;
extern int battlePetSlot;
// "A": who has given the commands of a turn.
extern int commandedMask;
extern int commandedTurn;
extern int turnNumber;
extern int firstTurnArmed;
// Positions whose status record was dropped, counted for the log.
extern int badStatusRecords;

// A new battle of a kind 1-6: the start flag, the background, the turn
// counter, empty queues and texts, the first "A" armed.
void beginBattle(int kind, int fieldGraphic);
void clearBattleTexts();

// Queues a text (cut at 4095 bytes on a character boundary); 0 when the
// queue was full and the text was dropped.
int pushBattleText(BATTLE_TEXT_RING& ring, const char* text);
// Copies the oldest unread text into out; 0 when none waits.
int takeBattleText(BATTLE_TEXT_RING& ring, char* out, int size);

BattleTextKind battleTextKind(const char* text);
// One "B" text, stored or applied by its kind.
void takeBattleMessage(const char* text);

// The hexadecimal field reader: skips what is no digit before the first
// digit, reads '0'-'9' and 'A'-'F', stops behind the first other character
// after a digit or behind a '|' (an empty field is 0), and stays on the end.
int readBattleHex(const char* text, int* cursor);
// The text field reader: up to the next '|' (consumed), at most size - 1
// bytes never ending inside a two-byte character, escapes resolved.
void readBattleTextField(const char* text, int* cursor, char* out, int size);

// Applies battleStatusText to the combatants.
void parseBattleStatus();
