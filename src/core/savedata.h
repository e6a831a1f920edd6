// The settings record of the current save slot.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t SAVE_DATA_MAGIC = 28674;
// The key of the save-file scrambler (settings and album).
constexpr int SAVE_FILE_KEY = 20613;
constexpr int SAVE_SLOT_COUNT = 10;
constexpr int LOGIN_FIELD_SIZE = 51;
constexpr int FUNC_KEY_WORD_COUNT = 24;
constexpr int FUNC_KEY_WORD_SIZE = 25;

struct SAVE_DATA {
    int32_t magic;
    char accountName[LOGIN_FIELD_SIZE];
    char password[LOGIN_FIELD_SIZE];
    char accountExtra[LOGIN_FIELD_SIZE];
    uint8_t stereo;
    uint8_t seVolume;
    uint8_t bgmVolume;
    uint8_t soundBlock[16];
    uint8_t cursorMode;
    uint8_t chatTextSize;
    char funcKeyWords[FUNC_KEY_WORD_COUNT][FUNC_KEY_WORD_SIZE];
    uint8_t chatColor[2];
    uint8_t chatLineSetting[2];
    uint8_t chatRange[2];
    uint8_t chatSound[2];
    uint8_t itemMoveMode;
    uint8_t addressSortMode;
    uint8_t f11Mode;
    uint8_t reserved789;
    int16_t bgmNo[2];
    uint8_t scanLineSync;
    uint8_t buttonSetting;
    uint8_t reserved[228];
};
static_assert(sizeof(SAVE_DATA) == 1024);
static_assert(offsetof(SAVE_DATA, stereo) == 157);
static_assert(offsetof(SAVE_DATA, funcKeyWords) == 178);
static_assert(offsetof(SAVE_DATA, chatColor) == 778);
static_assert(offsetof(SAVE_DATA, itemMoveMode) == 786);
static_assert(offsetof(SAVE_DATA, bgmNo) == 790);
static_assert(offsetof(SAVE_DATA, scanLineSync) == 794);

// Bytes 4 to 156 (the log-in fields) never reach a file.
constexpr int LOGIN_FIELDS_BEGIN = 4;
constexpr int LOGIN_FIELDS_END = 157;

// Slot table.
extern char slotPaths[SAVE_SLOT_COUNT][256];
extern SAVE_DATA saveSlotTable[SAVE_SLOT_COUNT];
extern int slotLoaded[SAVE_SLOT_COUNT];
extern int slotOrder[SAVE_SLOT_COUNT];
extern int slotCount;
extern int newSlot;
extern int currentSlot;
extern SAVE_DATA saveData;

// Option globals without another owner yet.
extern int f11Mode;
// The cursor mode of the settings: 1 the system's cursor is shown and no
// cursor sprite is drawn.
extern int smoothCursor;
extern int scanLineSync;
extern int buttonSetting;
// The music row wanted for the current character (set by applyBgmNo).
extern int bgmNoSetting;

// The 24 registered words, with two length counters each.
extern char funcKeyWords[FUNC_KEY_WORD_COUNT][FUNC_KEY_WORD_SIZE];
extern int funcKeyWordLength[FUNC_KEY_WORD_COUNT][2];

int makeSaveFolders();
int initSaveData();
void initSlotPaths();
int findSaveSlot();
void loadAllSlots();
int readSaveSlot(int slot);
int writeDefaultSaveData(const char* path);
void initDefaultSlot(int slot);
void migrateOldSaveData();
int getFreeSlot();
// The slot folder of the slot in use ("data\%d"), or null when none.
const char* currentSlotPath();
int currentSlotNumber();

void setSlotAccountName(const char* text, int position);
void setSlotPassword(const char* text, int position);
void setSlotAccountExtra(const char* text, int position);
void loadSlotToSaveData();
void storeSaveDataToSlot();
void deleteSlotFiles(int slot);

int loadSettings();
void saveSettings();
int writeSaveData();

void setSaveAccountName(const char* text);
void setSavePassword(const char* text);
void setSaveAccountExtra(const char* text);
void getSaveAccountName(char* buffer);
void getSavePassword(char* buffer);
void getSaveAccountExtra(char* buffer);

void collectSoundSettings();
void applySoundSettings();
void collectOptionSettings();
void applyOptionSettings();
void collectFuncKeyWords();
void applyFuncKeyWords();
void collectChatSettings(int character);
void applyChatSettings(int character);
void collectAddressSortMode();
void applyAddressSortMode();
// Stores the music row for the current character.
void collectBgmNo(int row);
void applyBgmNo(int character);
// The cursor mode of the settings (0 draws the game's own cursor).
int settingsCursorMode();
