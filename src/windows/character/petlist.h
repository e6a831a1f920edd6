// The pet list (window 15): the five pets in petOrder's rows with their
// values, bars and state buttons ("KS"), the row drag that reorders them,
// and the state the three pet pages (16-18, petpages.h) share with it.
#pragma once

#include <array>
#include <cstdint>

#include "core/guild.h"
#include "ui/edit.h"
#include "ui/editline.h"

struct PET_DATA;

constexpr int PET_ROWS = 5;
constexpr int PET_STANDBY_MAX = 3;
constexpr int PET_BARS = 4;
constexpr int PET_BAR_SEGMENTS = 10;
constexpr int PET_TECH_ROWS = 10;
constexpr int PET_NAME_SIZE = 17;
constexpr int PET_DIRECTIONS = 8;
// The figure's direction after a row is chosen or the field starts.
constexpr int PET_FIGURE_DIRECTION = 5;
// The 0-100 value a pet needs for the field state.
constexpr int PET_FIELD_READY = 100;
// The pages' rename field (relative to the page) and its text layer.
constexpr int PET_NAME_EDIT_X = 66, PET_NAME_EDIT_Y = 31;
constexpr int PET_NAME_EDIT_LAYER = 3;

// The states "KS" sends, one per pet; the walk bit asks for walking.
enum PetStateNo : int {
    PET_REST = 0,
    PET_STANDBY = 1,
    PET_BATTLE = 2,
    PET_FIELD = 3,
};
constexpr int PET_WALK_BIT = 0x10;

// The drag kind of a pet technique (a pet row's is itemslots.h's DRAG_PET_ROW).
constexpr int PET_TECH_DRAG = 11;

// Window 15.
enum PetListControl : int {
    PL_CLOSE = 0,
    PL_TEXT = 1,   // 1-25: five per row (PetListText)
    PL_BAR = 26,   // 26-225: four bars of ten segments per row
    PL_WALK = 226,
    PL_STANDBY = 231,
    PL_BATTLE = 236,
    PL_FIELD = 241,
    PL_ROW_BACK = 246,
    PL_BACK = 251,
    PL_OVERLAY = 252,
    PL_ROW = 253,
    PL_SIDE = 258,
    PL_COUNT = 259,
};
enum PetListText : int {
    PLT_NAME,
    PLT_LEVEL,
    PLT_LP,
    PLT_FP,
    PLT_FAMILY,
    PLT_COUNT,
};
constexpr int petListText(int row, int text) { return PL_TEXT + PLT_COUNT * row + text; }
constexpr int petListBar(int row, int bar)
{
    return PL_BAR + PET_BARS * PET_BAR_SEGMENTS * row + PET_BAR_SEGMENTS * bar;
}
static_assert(petListText(PET_ROWS, 0) == PL_BAR && petListBar(PET_ROWS, 0) == PL_WALK);

// What the list remembers of the states each frame, the shown pet of the
// pages, and the pages' name edit and technique drag.
struct PET_WINDOWS {
    // One state per pet index, reloaded every frame; a press changes it and sends it.
    std::array<int, PET_ROWS> petStates{};
    int battlePet = -1;
    std::array<int, PET_STANDBY_MAX> standbyPets{-1, -1, -1};
    int walkPet = -1;
    // The list's row drag.
    int listDragging = 0;
    int listDragRow = -1;
    // The petOrder row the pages show, the row they showed last frame, the
    // figure's direction.
    int shownRow = 0;
    int lastShownRow = 0;
    int direction = PET_FIGURE_DIRECTION;
    // The name under edit, the keys of the rows when it was loaded, and the
    // mark "KP"/"KP2" set.
    char nameCopy[PET_NAME_SIZE]{};
    std::array<int32_t, PET_ROWS> petKeys{};
    int petListChanged = 0;
    EDIT_LINE_DESC nameEdit{};
    EDIT_FIELD nameField{};
    // The skill page's technique drag.
    int techDragRow = -1;
    int techTargetRow = -1;
    int techDragOn = 0;
    // The skill page's technique numbers, shown by its digit controls.
    std::array<std::array<char, 8>, PET_TECH_ROWS> techNumbers{};
};
extern PET_WINDOWS petWindows;

// The field starts: row 0, direction 5, states and the list drag forgotten.
void resetPetWindows();
void markPetListChanged();
// The pages show petOrder row `row` (0-4); a mode of 0 or more is the
// figure's direction.
void setPetWindowRow(int row, int mode);
// "KS" with the five states, the walking pet's with the walk bit.
void sendPetStates();
// 1 while the player is carried or the field warps: no state change or
// release then.
int isPlayerCarriedOrWarping();
// A pet row carried under the mouse (the pet drag's drawer, drawPetListRowHook).
void drawPetListRow(int x, int y, int pet, int layer, int prio, uint32_t colorWord);

// The pet index of a petOrder row, -1 when the row holds none in use.
int petOfRow(int row);
// The pet of the row when it is in use, else null.
const PET_DATA* petAtRow(int row);
// The nickname, or the name when there is none.
const char* petShownName(const PET_DATA& pet);
// The family's name (familyNames, GBK); empty for a family outside 0-9.
const char* petFamilyName(int family);
// Bar graphics: segments for a 0-100 value, and the graphic of segment s
// of bar b when n are shown (0 for a hidden segment).
int petBarSegments(int value);
int petBarGraphic(int bar, int s, int n);
// The ten segment controls of a bar from first of the window being run.
void showPetBar(int first, int bar, int value);
// Turns a figure's direction by the mouse pulses (left +1, right -1, both
// wrapping) with sound 51; 1 when it turned.
int turnPetFigure(int* direction, int flags);
// A text control of the window being run, in the GBK code page.
void setCurTextGbk(int index, const char* text);

int updatePetListWindow(int input);
int onPetListWalk(int index, int flags);
int onPetListStandby(int index, int flags);
int onPetListBattle(int index, int flags);
int onPetListField(int index, int flags);
int onPetListRow(int index, int flags);

// Starts the state of the list and the pages afresh (the name edit ready),
// installs window 15 and answers the pet hooks.
void installPetListWindow();
