// The storage in use (the bank or the guild monster's feed box) as the server
// last described it: 20 item slots, 5 pets and the gold, plus a mirror of the
// bag in the same form. Filled by the storage records of the server windows;
// read by the bank and feed box windows, the stored-item tooltip and the
// stored-pet panels.
#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"
#include "core/status.h"

constexpr int STORAGE_ITEM_COUNT = 20;
constexpr int STORAGE_PET_COUNT = 5;
// Side 0: the storage; side 1: the bag mirror (entry n is item slot 8 + n).
constexpr int STORAGE_SIDE = 0;
constexpr int BAG_MIRROR_SIDE = 1;
constexpr int STORAGE_STAT_COUNT = 6;
constexpr int PET_DETAIL_COUNT = 5;
constexpr int PET_BAR_COUNT = 4;

struct BANK_ITEM {
    int16_t used = 0;
    int16_t noDeposit = 0;   // -1: may not be put into storage (mirror only)
    int32_t graphicNo = 0;
    int32_t count = 0;
    char name[29] = {};
    char lines[ITEM_TEXT_LINES][96] = {};
    int32_t pageCount = 0;
    int32_t flags = 0;
    char name2[17] = {};
};

struct BANK_PET {
    int16_t used = 0;
    int16_t family = 0;
    int32_t graphicNo = 0;
    int32_t level = 0;
    int32_t maxLp = 0, maxFp = 0;
    std::array<int32_t, STORAGE_STAT_COUNT> stats{};
    int32_t extra = 0;   // the row's two-digit value
    std::array<int32_t, PET_DETAIL_COUNT> details{};
    std::array<int32_t, PET_BAR_COUNT> bars{};
    PET_TECH techs[PET_TECH_COUNT] = {};   // only the names are filled
    char displayName[17] = {};
    char name[17] = {};
};

struct STORAGE_VIEW {
    BANK_ITEM bankItems[2][STORAGE_ITEM_COUNT] = {};
    BANK_PET bankPets[STORAGE_PET_COUNT] = {};
    int32_t bankGold = 0;
};
extern STORAGE_VIEW storageView;

// Applies one storage record ("A", "G", "I" or "P"); 1 only for a whole
// storage ("A"), after which a storage window may open.
int parseStorageData(const char* text);
// A description into bankItems[side][slot]: 16 wrapped lines and the pages.
void setBankItemText(int slot, int side, const char* text);
// Bag item slot 8 + n into bankItems[side][n]; n outside 0-19 does nothing.
void copyItemToBankView(int side, int bagIndex);
// Exchanges two entries of a side named by item slots 8-27.
void swapBankViewSlots(int side, int a, int b);
