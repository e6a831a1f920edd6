// Target choice of the command input, the commanded marks and the small
// per-frame services of the battle process over the combatants 0-19.
#pragma once

#include <array>
#include <cstdint>

struct ACTION;

// flags given to setTargetChoice
enum TargetFlag : int {
    TGT_NEEDED = 0x1,
    TGT_FALLEN_OK = 0x2,
    TGT_PARTNER = 0x4,
    TGT_SELF = 0x8,
    TGT_OWN_SIDE = 0x10,
    TGT_OTHER_SIDE = 0x20,
    TGT_SHAPE_ONE = 0x40,
    TGT_SHAPE_NEIGHBOURS = 0x80,
    TGT_SHAPE_SIDE = 0x100,
    TGT_SHAPE_ALL = 0x200,
    TGT_REACH = 0x400,
};

// Target numbers sent to the server.
enum TargetNumber : int {
    TARGET_NONE = -1,
    TARGET_NEIGHBOURS = 20,   // + the centre position
    TARGET_SIDE_LOW = 40,
    TARGET_SIDE_HIGH = 41,
    TARGET_ALL = 42,
};

constexpr int SIDE_POSITIONS = 20;
constexpr int GRID_ROWS = 4;
constexpr int GRID_COLUMNS = 5;
constexpr uint32_t ACT_COMMANDED = 0x40;
constexpr uint32_t ACT_TARGETABLE = 0x8;
constexpr uint32_t ACT_HIT_TESTED = 0x4;
constexpr int HIGHLIGHT_PRIO = 206;

// The screen grid of positions, rows top to bottom.
extern const std::array<std::array<int8_t, GRID_COLUMNS>, GRID_ROWS> battleGrid;

extern int targetFlags;

// Row and column of a position 0-19 in the grid; false outside.
bool findGridCell(int position, int* row, int* column);
void highlightCombatant(ACTION* t);
// 1 when the current character's album holds the combatant's monster: an
// entry of its name whose four mark values are set exactly where the
// combatant's variant marks are.
int isAlbumMonster(ACTION* combatant);
// The hover hook of the tooltip: position, status flag word, own position.
bool combatantHoverInfo(const ACTION* task, int* position, uint32_t* flagWord, int* ownPosition);
