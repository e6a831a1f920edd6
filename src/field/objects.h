// The field object table: every character, item and gold pile the server
// reports on the current map, apart from the own character.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

constexpr int FIELD_OBJECT_MAX = 1000;
constexpr int RECENT_ITEM_MAX = 100;
constexpr int OBJECT_NAME_MAX = 16;
constexpr int OBJECT_TITLE_MAX = 32;
constexpr int OBJECT_ITEM_NAME_MAX = 60;
constexpr int TASK_ITEM_NAME_MAX = 28;
// Far items go when their task runs this many cells from the player.
constexpr int ITEM_KEEP_CELLS = 16;

enum ObjectUse : int16_t {
    OBJECT_FREE = 0,
    OBJECT_USED = 2,
};

// kindMask bits
enum ObjectKind : int16_t {
    KIND_OTHER = 1,
    KIND_ITEM = 2,
    KIND_GOLD = 4,
    KIND_PLAYER = 8,
    KIND_TYPE6 = 16,
    KIND_TYPE32 = 32,
    KIND_TYPE71 = 256,
};

// drawClass values
enum ObjectDrawClass : int32_t {
    DRAWCLASS_PLAYER = 256,
    DRAWCLASS_TYPE3 = 512,
    DRAWCLASS_ITEM = 1024,
    DRAWCLASS_GOLD = 2048,
    DRAWCLASS_OTHER = 4096,
    DRAWCLASS_NO_MIRROR = 0x400000,
};

// Server object types with their own kind.
enum ObjectType : int {
    OBJTYPE_PLAYER = 1,
    OBJTYPE_3 = 3,
    OBJTYPE_6 = 6,
    OBJTYPE_13 = 13,
    OBJTYPE_27 = 27,
    OBJTYPE_32 = 32,
    OBJTYPE_71 = 71,
};

// flags bits
enum ObjectFlag : uint16_t {
    OBJFLAG_40 = 0x40,
    OBJFLAG_80 = 0x80,
    OBJFLAG_LEADER = 0x100,
    OBJFLAG_IN_PARTY = 0x200,
    OBJFLAG_BATTLE = 0x400,
    OBJFLAG_SPEECH = 0x2000,
    OBJFLAG_BATTLE2 = 0x4000,
    OBJFLAG_BATTLE3 = 0x8000,
};

// state bits
enum ObjectState : uint16_t {
    OBJSTATE_WAIT = 0x1,
    OBJSTATE_POSE = 0x2,
    OBJSTATE_FLASH = 0x4,
    OBJSTATE_COMPANION_WAIT = 0x8,
    OBJSTATE_COMPANION_FLASH = 0x10,
    OBJSTATE_FLASH_SOUND = 0x20,
    OBJSTATE_COMPANION_FLASH_SOUND = 0x40,
    OBJSTATE_CARRIED = 0x80,
};

struct FIELD_OBJECT {
    int16_t useFlag;
    int16_t kindMask;
    int32_t id;
    int32_t graphicNo;
    int32_t gridX, gridY;
    int32_t level;
    int32_t dir;
    int32_t pendingDir;
    int32_t pendingX, pendingY;
    int16_t value;
    uint16_t flags;
    int32_t itemValue;
    int32_t goldAmount;
    int32_t itemExtra;
    char name[17];
    char title1[17];
    char title2[33];
    char title3[33];
    char subText[33];
    char itemName[61];
    int32_t markValue;
    int32_t drawClass;
    int16_t isChara;
    ACTION* task;
    uint16_t state;
    int32_t stateValue;
};

struct RECENT_ITEM {
    int32_t image;
    int32_t gridX, gridY;
};

extern std::array<FIELD_OBJECT, FIELD_OBJECT_MAX> fieldObject;
extern int fieldObjectNum;
extern int fieldObjectMax;
extern int fieldObjectLastHit;
extern int fieldObjectFree;
extern std::array<RECENT_ITEM, RECENT_ITEM_MAX> recentItemTable;
extern int recentItemCount;

// Index of the in-use entry with the id, or -1.
int findObject(int id);
ACTION* getObjectTask(int id);
// The entry of a character task (by its work area's index), or null.
FIELD_OBJECT* objectOfTask(ACTION* task);
int isObjectAt(int gridX, int gridY, int kindBits);
int getObjectIdAt(int gridX, int gridY, int kindBits);
int isObjectAtWith(int gridX, int gridY, int kindBits, int flagBits, int stateBits);
int isObjectAtWithout(int gridX, int gridY, int kindBits, int flagBits, int stateBits);

void setCharaObject(int id, int graphicNo, int gridX, int gridY, int dir, const char* name, const char* titleText,
                    const char* subText, int level, int value, int flag40, int flag80, int objectType);
int addObjectEntry(int id, int graphicNo, int gridX, int gridY, int dir, const char* name, const char* titleText,
                   int level, int value, int flag40, int flag80, int objectType);
void setItemObject(int id, int graphicNo, int gridX, int gridY, int dir, int itemValue, const char* name,
                   int itemExtra);
void setGoldObject(int id, int graphicNo, int gridX, int gridY, int dir, int amount, const char* text);
int allocObject();
// Gives back an entry that allocObject handed out.
void releaseObject(int index);
int getObjectKindMask(int objectType);
int getObjectDrawClass(int objectType);
void removeObject(int id);

void resetObjectTable();
void clearObjectTable();
void forgetObjectTasks();
// The tasks (with their sub-tasks) go, the entries stay: a battle begins.
void deleteObjectTasks();
void createObjectTasks();
void createObjectTask(int id);

void resetRecentIds();
int checkRecentItem(int image, int gridX, int gridY);

// Kinds of a "C" entry by the fields it has.
enum ObjectEntryKind : int {
    ENTRY_NONE = 0,
    ENTRY_CHARA = 1,
    ENTRY_ITEM = 2,
    ENTRY_GOLD = 3,
};
int classifyObjectEntry(const char* entry);
// The pile picture of a gold amount.
constexpr int GOLD_PILE_FEWEST = 27400, GOLD_PILE_MOST = 27409;
int goldPileGraphic(int amount);
