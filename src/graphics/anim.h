// Animation and coordinate data, and the animation player.
#pragma once

#include <cstdint>
#include <cstdio>

struct ACTION;

constexpr int ANIME_FIRST = 100000;
// Keys run from 0 to 20499, which are animation numbers 100000 to 120499.
constexpr int MAX_ANIME = 20500;
constexpr int ANIME_LRU_SIZE = 256;
constexpr int MAX_ANIME_ACTIONS = 10000;
constexpr int MAX_ANIME_FRAMES = 10000;   // a frame count must be below this
constexpr int MAX_ANIME_COORDS = 1000;

// Records of the files.
#pragma pack(push, 1)
struct ANIME_INFO_RECORD {
    int32_t animNo;
    uint32_t offset;
    uint16_t actionCount;
    // 1 selects the 20-byte action header; any other value is stored as 0 and selects the 12-byte
    // one.
    uint16_t headerForm;
};
// The short form ends after frameCount, so the fields the two forms share must stay in front.
struct ANIME_ACTION_HEADER {
    uint16_t dir;
    uint16_t action;
    int32_t duration;
    int32_t frameCount;
    int16_t palSlot;      // header form 1 only
    uint16_t drawFlags;   // header form 1 only
    int32_t color;        // header form 1 only
};
struct ANIME_FRAME_RECORD {
    int32_t bmpNo;
    int16_t x, y;
    uint16_t cue;
};
struct CRD_INFO_RECORD {
    int32_t animNo;
    uint32_t offset;
    uint16_t count;
};
struct CRD_RECORD {
    int32_t bmpNo;
    int16_t x, y;
};
#pragma pack(pop)

// Animation actions of a figure (field and battle alike).
enum Motion : int {
    MOTION_STAND = 0,
    MOTION_WALK = 1,
    MOTION_BEFORE_ATTACK = 2,
    MOTION_RUN = 3,
    MOTION_AFTER_ATTACK = 4,
    MOTION_ATTACK = 5,
    MOTION_MAGIC = 6,
    MOTION_THROW = 7,
    MOTION_DAMAGE = 8,
    MOTION_GUARD = 9,
    MOTION_FALLEN = 10,
    MOTION_SIT = 11,
    MOTION_WAVE = 12,
    MOTION_REJOICE = 13,
    MOTION_ANGER = 14,
    MOTION_SORROW = 15,
    MOTION_NOD = 16,
    MOTION_ROCK = 17,
    MOTION_SCISSORS = 18,
    MOTION_PAPER = 19,
};
// The loader reads these structs straight from the files, so their sizes must match the packed
// layout on disk.
static_assert(sizeof(ANIME_INFO_RECORD) == 12);
static_assert(sizeof(ANIME_ACTION_HEADER) == 20);
static_assert(sizeof(ANIME_FRAME_RECORD) == 10);
static_assert(sizeof(CRD_INFO_RECORD) == 10);
static_assert(sizeof(CRD_RECORD) == 8);

struct ANIME_FRAME {
    int32_t bmpNo;
    int16_t x, y;
    // 0 for none, 1 to 9999 for a sound, 10000 and above for an effect.
    uint16_t cue;
};
struct ANIME_ACTION {
    int16_t dir;
    int16_t action;
    // Steps per frame at speed 100, at least 1; the raw duration when there are no frames.
    int32_t frameTime;
    int32_t frameCount;
    int16_t palSlot;
    int16_t drawFlags;
    int32_t color;
    ANIME_FRAME* frames;
};
struct ANIME_COORD {
    int32_t bmpNo;
    int16_t x, y;
};
// One slot for a loaded animation. A free slot stays in the list and is taken like any other.
struct ANIME_LRU_NODE {
    int row;   // -1 free
    int bytes;
    ANIME_LRU_NODE* next;
    ANIME_LRU_NODE* prev;
};
// The counts, offsets and edition last as long as the index; node, actions and coords are set only
// while the animation is loaded.
struct ANIME_INDEX {
    int32_t key;
    int16_t actionCount;
    uint16_t coordCount;
    int16_t edition;
    // Position of the first action header in the animation file of this row's edition.
    int32_t offset;
    ANIME_LRU_NODE* node;
    // Stays -1 until a coordinate info file lists the animation.
    int32_t coordOffset;
    ANIME_ACTION* actions;
    ANIME_COORD* coords;
    int16_t headerForm;
};

extern ANIME_INDEX* pAnimeIndex;
extern int animeIndexCount;
extern int animeIndexCapacity;
extern FILE* animeFileTbl[7];
extern FILE* crdFileTbl[7];

// The index table of initSpriteTables.
int allocAnimeIndex();
void freeAnimeIndex();

int InitSprBinFileOpen(char* const* animePaths, char* const* animeInfoPaths);
void openCoordinateInfo(char* const* crdPaths, char* const* crdInfoPaths);
int readCoordinateInfo(FILE** file, const char* crdPath, const char* crdInfoPath);
// Closes the animation and coordinate files and unloads everything.
void closeAnimeFiles();
int findAnime(int key);
// low and high are both inclusive, and the rows between them must be sorted by key.
int searchAnime(int key, int low, int high);
int loadAnimation(int row);
int loadCoordinates(int row);
int freeAnimation(ANIME_LRU_NODE* node);
ANIME_LRU_NODE* takeAnimeNode();
void initAnimeLru();
// Number of animations held loaded.
int loadedAnimeCount();

// mode 1 plays once and reports the end with 1; other modes loop.
int stepAnimation(ACTION* task, int speed, int mode, int mirrorStill);
int stepBattleAnimation(ACTION* task, int mode);
int getAnimationOffset(ACTION* task, int axis);
