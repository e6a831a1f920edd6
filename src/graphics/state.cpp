/*
 * Holds the storage behind the graphics globals that the headers declare extern, and puts it back
 * to its start values. Static storage leaves these variables zero until resetGraphicsState runs,
 * and several start values are not zero, such as maxGraphics, displayBitDepth and tint, so the
 * reset belongs before first use as well as between runs. It works in two passes: the release
 * functions run while the old pointers are still in place, then assignments and fills overwrite
 * them. Start values that are whole tables sit in constants, which the reset copies over the live,
 * writable arrays.
 */
#include "graphics/state.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "graphics/anim.h"
#include "graphics/blit.h"
#include "graphics/colortable.h"
#include "graphics/datafiles.h"
#include "graphics/display.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "graphics/hooks.h"
#include "graphics/palette.h"
#include "graphics/primitives.h"
#include "graphics/spritesurf.h"
#include "graphics/sprmgr.h"

// ---- anim
ANIME_INDEX* pAnimeIndex;
int animeIndexCount;
int animeIndexCapacity;
FILE* animeFileTbl[7];
FILE* crdFileTbl[7];
ANIME_LRU_NODE lruNodes[ANIME_LRU_SIZE];
ANIME_LRU_NODE lruHead, lruTail;
char crdName[7][256];
char crdInfoName[7][256];

// ---- blit
MapBlink indexedBlink, rgbBlink;

// ---- colortable
COLOR_CACHE_ENTRY* pColorCache;
COLOR_CACHE_ENTRY baseColorTable;
void (*colorTableEvicted)(int bitmapIndex);

// ---- datafiles
char dataFileName[DATA_KIND_COUNT][EDITION_COUNT][DATA_NAME_SIZE];
char pathBuf[DATA_KIND_COUNT][EDITION_COUNT][DATA_PATH_SIZE];
// Points into pathBuf, so the reset clears both. A path pointer kept elsewhere across a reset
// would read an empty string.
char* dataFilePath[DATA_KIND_COUNT][EDITION_COUNT];
const CheckList* checkTable;
size_t checkCount;

// ---- display
DIRECT_DRAW* pDirectDraw;
uint8_t drawMode;
uint8_t drawModeSetting;
int frameParity;
uint16_t clearColor;
int displayBitDepth;
int pieceWidth, pieceHeight;
int textureStage;
int16_t skipVBlankWait;
uint32_t redMask, greenMask, blueMask;
int redLoss, greenLoss, blueLoss;
int redShift, greenShift, blueShift;
uint16_t* backBufferPixels;
int backBufferPitch;
plat::Surface* pBattleSurface;
plat::Surface* pAutoMapSurface;
void (*releasePoolSurfaces)();

// ---- displist
DISP_ENTRY dispList[MAX_DISP];
DISP_SORT_KEY dispSortKeys[MAX_DISP];
int16_t dispCount;
uint8_t waveFlag;
int surfaceBusy;
int inBattle;
float wavePhaseFloat;
int wavePhase, waveAmp, waveMapNo;
int wavePrevX, wavePrevY;

// ---- font
FONT_ENTRY fontTbl[FONT_COUNT];
TEXT_QUEUE textQueue;
int textItemCount;
TEXT_ITEM* textChainStarts[TEXT_QUEUE_SIZE];
int textChainCount;
bool (*queueTextChainEntry)(TEXT_ITEM* first, int priority);
int createdMarker;

// ---- palette
PALETTEENTRY palette[256];
PALETTEENTRY basePalette[256];
uint16_t paletteTable16[256];
int palReqNo, palFadeFrames, palCurNo;
int palFadeActive, palFadeCount;
int palFading;
int palFadeStep;
int palVersionCount;
int palInitDone;
uint8_t tint[3];
int tintIdx;
uint8_t tintMap[3][256];
PALETTEENTRY palTarget[PAL_COUNT];
float palCurF[PAL_COUNT][3];
float palStepF[PAL_COUNT][3];
float tintCurF[3], tintStepF[3];

// ---- primitives

// ---- spritesurf
SPRITE_SURFACE* spriteSurface;
SURFACE_PIECE piecePool[PIECE_POOL_SIZE];
int pieceCursor;
int pieceCount;
int videoPieceCount, systemPieceCount;
int spriteLoadLimit;
int convertCount;
uint8_t* decodedPixels;
int decodedWidth, decodedHeight, decodedPalSize, decodedNo;
// Pointers into spritePalBlock, not separate allocations. They stop being valid as soon as the
// block goes.
SPRITE_PAL* spritePalIndex[SPRITE_PAL_COUNT];
int spritePalNo[SPRITE_PAL_COUNT];
SPRITE_PAL* spritePalBlock;

// ---- sprmgr
int maxGraphics;
SPRITE_INFO* pSpriteInfo;
int* graphicNoIndex;
FILE* graphicFileTbl[GRAPHIC_EDITIONS];
int graphicFileBase[GRAPHIC_EDITIONS];
uint8_t autoMapColorTbl[AUTO_MAP_COLORS];
uint8_t* readBuf;
uint8_t* decodeBuf;

namespace {

// The first two members start at -1, so a zero fill would not give the start state.
constexpr COLOR_CACHE_ENTRY BASE_COLOR_TABLE_START{-1, -1, 0, 0, {}};

// Indexed by data kind, then edition, with the same dimensions as dataFileName so that one memcpy
// restores the names. "NULL" and "*3" are ordinary text here, not null pointers; code that reads
// the table has to compare the characters. Shorter names are padded with zeros up to
// DATA_NAME_SIZE.
constexpr char DATA_FILE_NAME_START[DATA_KIND_COUNT][EDITION_COUNT][DATA_NAME_SIZE] = {
    {"Graphic.bin", "GraphicEx.bin", "GraphicV2.bin", "GraphicV3.bin", "ZEB2\\Graphic_ZEB2.bin",
     "ZEB3\\Graphic_ZEB3.bin", "RJ\\Graphic_RJ.bin"},
    {"GraphicInfo.bin", "GraphicInfoEx.bin", "GraphicInfoV2.bin", "GraphicInfoV3.bin", "ZEB2\\GraphicInfo_ZEB2.bin",
     "ZEB3\\GraphicInfo_ZEB3.bin", "RJ\\GraphicInfo_RJ.bin"},
    {"Anime.bin", "AnimeEx.bin", "AnimeV2.bin", "AnimeV3.bin", "ZEB2\\Anime_ZEB2.bin", "ZEB3\\Anime_ZEB3.bin", "NULL"},
    {"AnimeInfo.bin", "AnimeInfoEx.bin", "AnimeInfoV2.bin", "AnimeInfoV3.bin", "ZEB2\\AnimeInfo_ZEB2.bin",
     "ZEB3\\AnimeInfo_ZEB3.bin", "NULL"},
    {"*3", "*3", "*3", "Crd.bin", "*3", "*3", "*3"},
    {"*3", "*3", "*3", "CrdInfo.bin", "*3", "*3", "*3"},
};

// Widths and heights are the layout's own; glyphs are placed on that grid.
constexpr FONT_ENTRY FONT_TBL_START[FONT_COUNT] = {
    {nullptr, 9, 17, 17, 17, -1, 16}, {nullptr, 8, 15, 15, 15, -1, 14},  {nullptr, 11, 21, 21, 21, -1, 19},
    {nullptr, 9, 17, 17, 17, 1, 16},  {nullptr, 8, 15, 15, 15, 1, 16},   {nullptr, 11, 21, 21, 21, 1, 16},
    {nullptr, 11, 21, 21, 21, 1, 20}, {nullptr, 25, 49, 49, 49, -1, 48}, {nullptr, 5, 11, 10, 11, 0, 11},
    {nullptr, 6, 12, 12, 12, -1, 12}, {nullptr, 8, 16, 16, 16, -1, 16},  {nullptr, 10, 20, 20, 20, -1, 20},
    {nullptr, 6, 12, 12, 12, 0, 12},
};

}   // namespace

// what this floor asks of the floors above, filled by their install
GRAPHICS_HOOKS graphicsHooks;

// The release calls must stay ahead of the assignments, which overwrite the pointers and file
// handles the releases work from. A new global of this floor needs its definition above and a line
// here, or it carries its old value through a reset. On the very first call the releases find
// zeroed static storage.
void resetGraphicsState()
{
    // Emptied before the releases, so they already run without hooks. Whoever installs hooks has
    // to do it again after a reset.
    graphicsHooks = {};
    // Whatever is still held goes through the floor's own release functions
    // first (palettes, colour cache, display with the pool's surfaces, graphic
    // files, tables with the animation index and its files).
    releaseSpritePalettes();
    releaseColorCache();
    releaseDirectDraw();
    closeGraphicFiles();
    releaseSpriteTables();

    // anim
    pAnimeIndex = nullptr;
    animeIndexCount = 0;
    // The capacity starts at its full limit although the table pointer is null and the count is 0;
    // it is a limit, not a sign that memory exists.
    animeIndexCapacity = MAX_ANIME;
    std::fill(std::begin(animeFileTbl), std::end(animeFileTbl), nullptr);
    std::fill(std::begin(crdFileTbl), std::end(crdFileTbl), nullptr);
    std::fill(std::begin(lruNodes), std::end(lruNodes), ANIME_LRU_NODE{});
    lruHead = lruTail = ANIME_LRU_NODE{};
    std::memset(crdName, 0, sizeof crdName);
    std::memset(crdInfoName, 0, sizeof crdInfoName);

    // blit
    indexedBlink = rgbBlink = MapBlink{};

    // colortable
    pColorCache = nullptr;
    baseColorTable = BASE_COLOR_TABLE_START;
    colorTableEvicted = nullptr;

    // datafiles
    std::memcpy(dataFileName, DATA_FILE_NAME_START, sizeof dataFileName);
    std::memset(pathBuf, 0, sizeof pathBuf);
    // All-zero bytes serve as null pointers here, so no edition has a path until one is built
    // again.
    std::memset(dataFilePath, 0, sizeof dataFilePath);
    selectDataCheckList(DATA_LIST_BUILT);   // checkTable, checkCount

    // display
    pDirectDraw = nullptr;
    drawMode = 0;
    drawModeSetting = 1;
    frameParity = 0;
    clearColor = 0;
    displayBitDepth = 16;
    pieceWidth = 64, pieceHeight = 48;
    textureStage = 0;
    skipVBlankWait = 0;
    redMask = greenMask = blueMask = 0;
    redLoss = greenLoss = blueLoss = 0;
    redShift = greenShift = blueShift = 0;
    backBufferPixels = nullptr;
    backBufferPitch = 0;
    pBattleSurface = nullptr;
    pAutoMapSurface = nullptr;
    // Cleared only now, so the hook was still set while releaseDirectDraw ran above. Moving this
    // line ahead of that call would take the hook away from it.
    releasePoolSurfaces = nullptr;

    // displist
    std::memset(dispList, 0, sizeof dispList);
    std::memset(dispSortKeys, 0, sizeof dispSortKeys);
    dispCount = 0;
    waveFlag = 0;
    surfaceBusy = 0;
    inBattle = 0;
    wavePhaseFloat = 0.0f;
    wavePhase = waveAmp = waveMapNo = 0;
    wavePrevX = wavePrevY = 0;

    // font
    std::memcpy(fontTbl, FONT_TBL_START, sizeof fontTbl);
    std::memset(&textQueue, 0, sizeof textQueue);
    textItemCount = 0;
    std::fill(std::begin(textChainStarts), std::end(textChainStarts), nullptr);
    textChainCount = 0;
    // Unlike colorTableEvicted and releasePoolSurfaces, this function pointer starts out set: text
    // chains go to the display list unless other code replaces it.
    queueTextChainEntry = queueTextChain;
    createdMarker = 0;

    // palette
    std::memset(palette, 0, sizeof palette);
    std::memset(basePalette, 0, sizeof basePalette);
    std::memset(paletteTable16, 0, sizeof paletteTable16);
    // The requested number starts at 0 and the current one at -1, so the two differ from the
    // start. The fade length starts at 1 frame, not 0.
    palReqNo = 0, palFadeFrames = 1, palCurNo = -1;
    palFadeActive = 0, palFadeCount = 0;
    palFading = 0;
    palFadeStep = 0;
    palVersionCount = 0;
    palInitDone = 0;
    // The three tint channels start at 128, while the fade's working values tintCurF and tintStepF
    // start at zero.
    tint[0] = tint[1] = tint[2] = 128;
    tintIdx = 0;
    std::memset(tintMap, 0, sizeof tintMap);
    std::memset(palTarget, 0, sizeof palTarget);
    // Zero bytes read as 0.0f in the float format of the usual platforms, so memset works for
    // these arrays too.
    std::memset(palCurF, 0, sizeof palCurF);
    std::memset(palStepF, 0, sizeof palStepF);
    std::memset(tintCurF, 0, sizeof tintCurF);
    std::memset(tintStepF, 0, sizeof tintStepF);

    // primitives

    // spritesurf
    spriteSurface = nullptr;
    std::memset(piecePool, 0, sizeof piecePool);
    pieceCursor = 0;
    pieceCount = 0;
    videoPieceCount = systemPieceCount = 0;
    spriteLoadLimit = 0;
    convertCount = 0;
    decodedPixels = nullptr;
    // The decoded number is -1 rather than 0, to go with the null decodedPixels: 0 could be taken
    // for the first graphic.
    decodedWidth = decodedHeight = decodedPalSize = 0, decodedNo = -1;
    std::fill(std::begin(spritePalIndex), std::end(spritePalIndex), nullptr);
    std::memset(spritePalNo, 0, sizeof spritePalNo);
    // Cleared together with spritePalIndex above, since an index entry left over would point into
    // a block that is gone.
    spritePalBlock = nullptr;

    // sprmgr
    maxGraphics = MAX_GRAPHICS;
    pSpriteInfo = nullptr;
    graphicNoIndex = nullptr;
    std::fill(std::begin(graphicFileTbl), std::end(graphicFileTbl), nullptr);
    std::fill(std::begin(graphicFileBase), std::end(graphicFileBase), 0);
    std::memset(autoMapColorTbl, 0, sizeof autoMapColorTbl);
    readBuf = nullptr;
    decodeBuf = nullptr;
}
