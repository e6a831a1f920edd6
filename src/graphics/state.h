// The state of this floor: one place that defines it and one reset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/anim.h"
#include "graphics/datafiles.h"
#include "graphics/font.h"
#include "graphics/palette.h"
#include "graphics/spritesurf.h"

// Puts every variable of this floor back to its start value.
void resetGraphicsState();

// ---- anim
extern ANIME_LRU_NODE lruNodes[ANIME_LRU_SIZE];
extern ANIME_LRU_NODE lruHead, lruTail;   // ends of the LRU list, oldest first
// The coordinate file names per edition, for sharing one open file.
extern char crdName[7][256];
extern char crdInfoName[7][256];

// ---- blit
// The position mark of a minimap blinks once a second.
struct MapBlink {
    int state;
    uint32_t last;   // tick of the last change
};
extern MapBlink indexedBlink, rgbBlink;

// ---- datafiles
// Sizes of every released version of each checked file, oldest first.
// Only the current (last) sizes matter for the check; older entries only
// count the versions.
struct CheckList {
    int index;
    int count;          // current version
    uint32_t current;   // current size
};
extern char pathBuf[DATA_KIND_COUNT][EDITION_COUNT][DATA_PATH_SIZE];   // what dataFilePath points at
extern const CheckList* checkTable;                                    // the list selectDataCheckList chose
extern size_t checkCount;

// ---- displist
// The display list's entry for a text chain; the text queue's start hook.
bool queueTextChain(TEXT_ITEM* first, int priority);

// ---- font
extern int createdMarker;   // its address marks a created font

// ---- palette
constexpr int PAL_FIRST = 16, PAL_COUNT = 224;
// The fade: target colours and the working colours and steps per frame.
extern PALETTEENTRY palTarget[PAL_COUNT];
extern float palCurF[PAL_COUNT][3];   // red, green, blue
extern float palStepF[PAL_COUNT][3];
extern float tintCurF[3], tintStepF[3];

// ---- spritesurf
extern SPRITE_PAL* spritePalBlock;   // the slots spritePalIndex points into

// ---- sprmgr
extern uint8_t* readBuf;     // one "RD" record
extern uint8_t* decodeBuf;   // its decoded pixels
