// The window-layout file "data\WinSaveDate": every window's position and
// a few HUD and window settings, kept between runs.
#pragma once

#include <bit>
#include <cstdint>

#include "ui/winsys.h"

constexpr int LAYOUT_VERSION = 19;

// One record per window id, little-endian.
struct LAYOUT_RECORD {
    int32_t x, y;
    int32_t setting[3];
    uint8_t unused[276];
};
static_assert(sizeof(LAYOUT_RECORD) == 296);

struct WINDOW_LAYOUT {
    int32_t version;
    LAYOUT_RECORD rec[WINDOW_ID_COUNT];
};
static_assert(sizeof(WINDOW_LAYOUT) == 19244);
static_assert(std::endian::native == std::endian::little, "the file is read as it lies in memory");

constexpr const char* LAYOUT_FILE = "data\\WinSaveDate";

// The settings kept in the file, with their record and field.
extern int statusPanelSize;   // 1: 0 large, 1 compact, 2 minimal
extern int showLpFpGauges;    // 1
extern int actionMenuForm;    // 4: 0 expanded, 1 collapsed
// 14, second byte (the first is equipPanelState, core/chardata.h)
extern int8_t battleItemWndMode;
extern int addressBookView;   // 21
extern int chatWidth;         // 35
extern int chatHeight;
extern int chatBarMode;   // 0 full chat bar, 1 collapsed

extern WINDOW_LAYOUT layoutFileBuf;
// Length of the file last read (0 none).
extern int64_t layoutFileLength;

int loadWindowLayout();
int saveWindowLayout();
void setDefaultWindowLayout();
int applyWindowLayout();
void storeWindowLayout();
void clearLayoutFileBuf();
int isWindowLayoutStale();
int fixShortWindowLayout();
