// The target choice of an item used on a player or a pet: the server lists
// the players ("GFLI") in the second list selection (45), the chosen
// player's entries ("GPDI"; for the player himself his own pets) come in the
// character selection (46), and the choice goes out with "IDF". While a
// popup of the chain is open the item's slot is locked and no other item is
// used by a double-click.
#pragma once

#include <array>
#include <cstdint>

#include "ui/dialogs.h"

constexpr int ITEM_TARGETS = 10;
constexpr int ITEM_TARGET_NAME_SIZE = 18;
constexpr int ITEM_TARGET_PAIRS = 10;
constexpr int ITEM_DETAILS = 6;
constexpr int ITEM_DETAIL_NAME_SIZE = 20;
constexpr int ITEM_DETAIL_FIELDS = 7;

// Who a listed target is.
enum ItemTargetKind : int16_t {
    TARGET_SELF = 0,
    TARGET_PARTY = 1,
    TARGET_LISTED = 2,
    TARGET_FLAGGED = 3,   // listed with the server's flag set
};

// How an entry of the details is shown.
enum ItemDetailKind : int32_t {
    DETAIL_SELF = 0,
    DETAIL_PARTY_FIRST = 1,
    DETAIL_LISTED_FIRST = 2,
    DETAIL_FLAGGED = 3,
    DETAIL_OWN_PET = 4,
    DETAIL_PARTY_MORE = 5,
    DETAIL_LISTED_MORE = 6,
};

struct ITEM_TARGET {
    int16_t kind;
    char name[ITEM_TARGET_NAME_SIZE];
};

struct ITEM_TARGET_DETAIL {
    char name[ITEM_DETAIL_NAME_SIZE];
    int32_t level, health, lp, maxLp, fp, maxFp;
    int32_t kind;    // ItemDetailKind
    int32_t index;   // what "IDF" names
};

struct ITEM_USE_STATE {
    std::array<ITEM_TARGET, ITEM_TARGETS> targets{};
    int targetCount = 0;
    int chosenRow = -1;
    std::array<ITEM_TARGET_DETAIL, ITEM_DETAILS> details{};
    int detailCount = 0;
    // What the two popups show (they keep pointers to them while open).
    std::array<const char*, ITEM_TARGETS> targetNames{};
    std::array<uint8_t, ITEM_TARGETS> targetColors{};
    std::array<CHAR_SEL_ROW, ITEM_DETAILS> detailRows{};
};
extern ITEM_USE_STATE itemUseState;

void parseItemTargetList(const char* text);
void parseItemTargetDetail(const char* text);
// The answers of windows 45 and 46.
int onItemTargetList(int row, const char* text);
int onItemTargetDetail(int code, const char* name);
// Forgets the item in use and the popups counted (the field's HUD is built
// anew: the windows were closed before).
void resetItemTargetState();

// Starts the chain's state afresh and fills the hooks it answers.
void installItemUse();
