/*
 * Keeps the 256-colour palette, fades it to another palette file over a number of frames, and
 * derives the lookup tables from it. Sixteen fixed colours sit at either end, with the file's
 * colours between them. initPalette has to come first; after that changePalette merely notes a
 * request, and updatePalette, called once a frame, starts the fade and carries it on. The tint
 * moves along with the colours and feeds tintMap.
 */
#include "graphics/palette.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/log.h"
#include "core/text.h"
#include "graphics/display.h"
#include "graphics/state.h"
#include "platform/files.h"
#include "platform/platform.h"

const PAL_FILE_ENTRY palFileTbl[PAL_FILES] = {
    {"pal\\palet_00.vmp"},    {"pal\\palet_01.vmp"},     {"pal\\palet_02.vmp"},     {"pal\\palet_03.vmp"},
    {"pal\\palet_04.vmp"},    {"pal\\palet_05.vmp"},     {"pal\\palet_06.vmp"},     {"pal\\palet_07.vmp"},
    {"pal\\palet_08.vmp"},    {"pal\\palet_09.vmp"},     {"pal\\palet_10.vmp"},     {"pal\\palet_11.vmp"},
    {"pal\\palet_12.vmp"},    {"pal\\palet_13.vmp"},     {"pal\\palet_14.vmp"},     {"pal\\palet_15.vmp"},
    {"pal\\palet_opA.vmp"},   {"pal\\palet_opB.vmp"},    {"pal\\palet_opC.vmp"},    {"pal\\palet_black.vmp"},
    {"pal\\palet_white.vmp"}, {"pal\\palet_logo00.vmp"}, {"pal\\palet_logo01.vmp"}, {"pal\\palet_logo02.vmp"},
    {"pal\\palet_opAex.vmp"}, {"pal\\palet_opBex.vmp"},  {"pal\\palet_ld2.vmp"},    {"pal\\palet_ssv2.vmp"},
    {"pal\\palet_tiex.vmp"},  {"pal\\palet_tiv2_1.vmp"}, {"pal\\palet_tiv2_2.vmp"}, {"pal\\palet_e_s.vmp"},
    {"pal\\palet_10.vmp"},    {"pal\\palet_06.vmp"},     {"pal\\palet_08.vmp"},     {"pal\\palet_04.vmp"},
    {"pal\\palet_14.vmp"},    {"pal\\palet_15.vmp"},     {"pal\\palet_e_s.vmp"},
};

// The tint that goes with the palette file of the same index, 128 being neutral. Entries 32 to 38
// repeat both the files and the tints of 10, 6, 8, 4, 14, 15 and 31, so a change to one of those
// has to be made twice.
const uint8_t palTintTbl[PAL_FILES][3] = {
    {128, 128, 128}, {90, 120, 150},  {128, 86, 86},   {128, 120, 120}, {128, 160, 128}, {160, 160, 128},
    {160, 128, 128}, {160, 128, 160}, {128, 128, 160}, {96, 144, 160},  {128, 160, 160}, {128, 160, 144},
    {112, 112, 112}, {96, 96, 96},    {128, 192, 255}, {255, 255, 255}, {128, 192, 255}, {128, 128, 128},
    {128, 128, 128}, {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128},
    {128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128}, {128, 128, 128},
    {128, 128, 128}, {128, 128, 128}, {128, 160, 160}, {160, 128, 128}, {128, 128, 160}, {128, 160, 128},
    {128, 192, 255}, {255, 255, 255}, {128, 128, 128},
};

constexpr int PAL_FILE_BYTES = PAL_COUNT * 3;

// 请使用Vellorin最新登陆器登陆!
static const char TXT_USE_LAUNCHER[] =
    "\xc7\xeb\xca\xb9\xd3\xc3Vellorin\xd7\xee\xd0\xc2\xb5\xc7\xc2\xbd\xc6\xf7\xb5\xc7\xc2\xbd!";

static const uint8_t FIXED_LOW[16][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {222, 0, 0}, {255, 95, 0},
    {255, 255, 160}, {0, 95, 210},    {80, 210, 255},  {40, 225, 40},
};
static const uint8_t FIXED_HIGH[16][3] = {
    {245, 195, 150}, {225, 160, 95},  {195, 125, 70},  {155, 85, 30},   {70, 65, 55}, {40, 35, 30},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},  {255, 255, 0},
    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// The outer ten entries at each end get flag 2 and the inner six flag 5, the flag the file colours
// carry too.
static void writeFixedColors(PALETTEENTRY* p)
{
    for (int i = 0; i < 16; i++) {
        p[i] = {FIXED_LOW[i][0], FIXED_LOW[i][1], FIXED_LOW[i][2], static_cast<uint8_t>(i < 10 ? 2 : 5)};
        p[240 + i] = {FIXED_HIGH[i][0], FIXED_HIGH[i][1], FIXED_HIGH[i][2], static_cast<uint8_t>(i < 6 ? 5 : 2)};
    }
}

// The 224 file colours (blue, green, red on file) of a palette; false when
// the file is missing or short.
static bool readPaletteColors(int index, PALETTEENTRY* out224)
{
    if (index < 0 || index >= PAL_FILES)
        return false;
    char path[FOLDER_SIZE + 160];
    std::snprintf(path, sizeof path, "%s\\%s", binFolder, palFileTbl[index].name);
    FILE* f = plat::openFile(path, "rb");
    if (!f)
        return false;
    uint8_t raw[PAL_FILE_BYTES];
    size_t got = std::fread(raw, 1, sizeof raw, f);
    std::fclose(f);
    // The colours are converted only after a full read, so the caller's array is untouched on
    // failure.
    if (got != sizeof raw) {
        logOnce("palette file %s is short (%zu bytes)", path, got);
        return false;
    }
    for (int i = 0; i < PAL_COUNT; i++)
        out224[i] = {raw[i * 3 + 2], raw[i * 3 + 1], raw[i * 3], 5};
    return true;
}

// Needs the channel losses and shifts of the display's pixel format. A colour that packs to 0 is
// stored as 1, so the value 0 belongs to index 0 alone.
void buildPaletteTable16()
{
    for (int i = 0; i < 256; i++) {
        unsigned v = ((palette[i].red >> redLoss) << redShift) | ((palette[i].green >> greenLoss) << greenShift) |
                     ((palette[i].blue >> blueLoss) << blueShift);
        paletteTable16[i] = static_cast<uint16_t>(v ? v : 1);
    }
    paletteTable16[0] = 0;
}

// Scales by t / 128 and caps at 255: with t = 160, 200 becomes 250, while 220 would be 275 and
// becomes 255.
void buildTintMaps()
{
    for (int c = 0; c < 3; c++) {
        unsigned t = tint[c];
        for (unsigned v = 0; v < 256; v++) {
            unsigned m = t == 128 ? v : (v * t) >> 7;
            tintMap[c][v] = static_cast<uint8_t>(m > 255 ? 255 : m);
        }
    }
}

// May be called again: the fixed colours and the 16-bit table are then redone, but the file is not
// reread and the tint maps stay. A failed first call leaves palInitDone unset, so the next one
// tries the file again.
int initPalette()
{
    writeFixedColors(palette);
    if (!palInitDone) {
        if (!readPaletteColors(0, &palette[PAL_FIRST])) {
            plat::messageBox(TXT_USE_LAUNCHER, TXT_CAPTION_ERROR, plat::MB_OK_ONLY | plat::MB_ICON_STOP,
                             plat::Codepage::GBK);
            return 0;
        }
        // Copied before entry 168 is blackened, so basePalette keeps the file's own colour there.
        std::memcpy(basePalette, palette, sizeof palette);
    }
    // updatePalette forces the same entry to black in its target; without that a fade would bring
    // the file's colour back.
    palette[168] = {0, 0, 0, palette[168].flags};
    // The 8-bit palette object of a window on an 8-bit desktop has no
    // counterpart: the layer always shows 16-bit pixels.
    buildPaletteTable16();
    if (!palInitDone)
        buildTintMaps();
    palInitDone = 1;
    palFading = 0;
    return 1;
}

// Fills a caller's array of 256 entries without touching the current palette. The fixed ends are
// copied from palette, so initPalette must have run.
int loadPaletteFile(int index, PALETTEENTRY* out)
{
    if (!out || !readPaletteColors(index, &out[PAL_FIRST])) {
        plat::messageBox(TXT_USE_LAUNCHER, TXT_CAPTION_ERROR, plat::MB_OK_ONLY | plat::MB_ICON_STOP,
                         plat::Codepage::GBK);
        return 0;
    }
    for (int i = 0; i < 16; i++) {
        out[i] = palette[i];
        out[240 + i] = palette[240 + i];
    }
    return 1;
}

// A bad index leaves the current request standing and is returned; otherwise the result is frames
// as passed, even when 0 or less was raised to 1. That raise keeps updatePalette from dividing by
// zero.
int changePalette(int index, int frames)
{
    if (index < 0 || index >= PAL_FILES)
        return index;
    palReqNo = index;
    palFadeFrames = frames <= 0 ? 1 : frames;
    return frames;
}

// With 4 frames and a channel going from 100 to 200, the calls give 125, 150, 175 and 200, and a
// fifth ends the fade.
void updatePalette()
{
    int reqOnEntry = palReqNo, stepOnEntry = palFadeStep;
    if (palReqNo == palCurNo && !palFadeActive)
        return;
    if (palReqNo != palCurNo) {
        // On a failed read palCurNo stays behind palReqNo, so the colours hold and the next call
        // tries again.
        if (!readPaletteColors(palReqNo, palTarget))
            return;
        palTarget[168 - PAL_FIRST] = {0, 0, 0, 5};
        float frames = static_cast<float>(palFadeFrames);
        for (int i = 0; i < PAL_COUNT; i++) {
            // Starts from the colours now shown, so a request made during a fade continues from
            // there without a jump.
            const PALETTEENTRY& cur = palette[PAL_FIRST + i];
            palCurF[i][0] = cur.red;
            palCurF[i][1] = cur.green;
            palCurF[i][2] = cur.blue;
            palStepF[i][0] = (palTarget[i].red - palCurF[i][0]) / frames;
            palStepF[i][1] = (palTarget[i].green - palCurF[i][1]) / frames;
            palStepF[i][2] = (palTarget[i].blue - palCurF[i][2]) / frames;
        }
        palFadeActive = 1;
        palFadeStep = 1;
        palVersionCount = 0;
        palFadeCount = 0;
        palCurNo = palReqNo;
        tintIdx = palReqNo;
        for (int c = 0; c < 3; c++) {
            tintCurF[c] = tint[c];
            tintStepF[c] = (palTintTbl[tintIdx][c] - tintCurF[c]) / frames;
        }
    }

    palFadeCount++;
    if (palFadeCount <= palFadeFrames) {
        for (int i = 0; i < PAL_COUNT; i++) {
            PALETTEENTRY& p = palette[PAL_FIRST + i];
            // The running values are kept as floats because the bytes lose the fraction: a step of
            // 0.5 added to a byte would never move it.
            for (int c = 0; c < 3; c++)
                palCurF[i][c] += palStepF[i][c];
            p.red = static_cast<uint8_t>(static_cast<int>(palCurF[i][0]));
            p.green = static_cast<uint8_t>(static_cast<int>(palCurF[i][1]));
            p.blue = static_cast<uint8_t>(static_cast<int>(palCurF[i][2]));
        }
        for (int c = 0; c < 3; c++) {
            tintCurF[c] += tintStepF[c];
            tint[c] = static_cast<uint8_t>(static_cast<int>(tintCurF[c]));
        }
        palFading = 1;
    } else {
        // Copies the exact target, which removes the rounding left by the repeated additions.
        for (int i = 0; i < PAL_COUNT; i++) {
            palette[PAL_FIRST + i].red = palTarget[i].red;
            palette[PAL_FIRST + i].green = palTarget[i].green;
            palette[PAL_FIRST + i].blue = palTarget[i].blue;
        }
        for (int c = 0; c < 3; c++)
            tint[c] = palTintTbl[tintIdx][c];
        palFadeActive = 0;
        palFading = 0;
        // Moves the step away from its value on entry, so the test at the end lets the final tint
        // through to tintMap.
        palFadeStep += 10;
    }
    buildPaletteTable16();

    palVersionCount++;
    // Spaces out the tint map rebuilds: a 200-frame fade steps after 10 counts, a fade of up to
    // 120 frames after 2.
    int every = palFadeFrames > 120 ? palFadeFrames / 20 : 2;
    if (palVersionCount >= every) {
        palVersionCount = 0;
        palFadeStep++;
    }
    // The 16-bit table is rebuilt on each call of a fade, the tint maps only when palFadeStep has
    // changed.
    if (palReqNo == reqOnEntry && palFadeStep == stepOnEntry)
        return;
    buildTintMaps();
}

// Adds to the count updatePalette measures its interval with, so during a fade the next tint map
// rebuild comes sooner.
void advancePaletteStepCounter() { palVersionCount++; }
