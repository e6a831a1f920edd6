// The player-to-player trade's model: both sides' offers (side 0 the
// partner's, side 1 the player's bag and pets), the offer states and golds,
// and the own offer's positions, which name bag and pet slots. Read and
// changed by the trade window and the trade lines of the server; the
// tooltips and pet panels read the sides.
#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"
#include "core/status.h"
#include "core/storage.h"

constexpr int TRADE_ITEM_COUNT = 20;
constexpr int TRADE_PET_COUNT = 5;
constexpr int TRADE_NAME_MAX = 16;
constexpr int PARTNER_SIDE = 0;
constexpr int OWN_TRADE_SIDE = 1;
// The own side's pets sit at their pet slots.
static_assert(TRADE_PET_COUNT == PET_SLOT_COUNT);

// Offer states of either side.
enum TradeOfferState { TRADE_EDITING = 0, TRADE_SHOWN = 1, TRADE_CONFIRMED = 2 };

struct TRADE_ITEM {
    int16_t used = 0;
    int16_t noTrade = 0;   // -1: may not be traded (own side)
    int32_t graphicNo = 0;
    int32_t count = 0;
    int32_t value = 0;
    char name[29] = {};
    char lines[ITEM_TEXT_LINES][96] = {};   // partner side only
    int32_t pageCount = 0;
    int32_t flags = 0;
    char name2[17] = {};
};

struct TRADE_PET {
    int16_t used = 0;
    int16_t family = 0;
    int32_t graphicNo = 0;
    int32_t level = 0;
    int32_t lp = 0, maxLp = 0, fp = 0, maxFp = 0;   // lp, fp: own side only
    std::array<int32_t, STORAGE_STAT_COUNT> stats{};
    std::array<int32_t, PET_DETAIL_COUNT> details{};
    std::array<int32_t, PET_BAR_COUNT> bars{};
    int32_t extra = 0;
    PET_TECH techs[PET_TECH_COUNT] = {};
    char displayName[17] = {};
    char name[17] = {};
};

struct TRADE_DATA {
    TRADE_ITEM tradeItems[2][TRADE_ITEM_COUNT] = {};
    TRADE_PET tradePets[2][TRADE_PET_COUNT] = {};
    int32_t tradeOwnGold = 0;
    int32_t tradePartnerGold = 0;
    int32_t tradeOwnState = TRADE_EDITING;
    int32_t tradePartnerState = TRADE_EDITING;
    char tradePartnerName[TRADE_NAME_MAX + 1] = {};
    // The own offer: the item slot (8-27) or pet slot (0-4) at each
    // position, -1 empty; the offered marks by slot.
    std::array<int8_t, TRADE_ITEM_COUNT> tradeOfferItems = [] {
        std::array<int8_t, TRADE_ITEM_COUNT> a{};
        a.fill(-1);
        return a;
    }();
    std::array<int8_t, TRADE_PET_COUNT> tradeOfferPets = {-1, -1, -1, -1, -1};
    std::array<uint8_t, ITEM_SLOT_COUNT> tradeItemOffered{};
    std::array<uint8_t, PET_SLOT_COUNT> tradePetOffered{};
    uint8_t tradeClosedByServer = 0;
};
extern TRADE_DATA tradeData;

// Own offer tables (positions 0-19 and 0-4; out-of-range arguments do
// nothing and answer 0 or -1). An offered item slot's itemSlotLock is raised
// by one while it is offered.
int addTradeOfferItem(int position, int slot);
int removeTradeOfferItem(int position);
void swapTradeOfferItems(int a, int b);
int getTradeOfferItem(int position);
int addTradeOfferPet(int position, int slot);
int removeTradeOfferPet(int position);
void swapTradeOfferPets(int a, int b);
int getTradeOfferPet(int position);
// After the server swapped two item slots: offer positions and marks follow;
// a position left naming no bag item leaves the offer.
void swapTradeItemSlots(int a, int b);
// The show line's two lists: "slot|position" pairs joined by '|', in
// position order, each cut to its size.
void buildTradeOfferLists(char* items, int itemsSize, char* pets, int petsSize);

void clearTradeSide(int side);
// Bag slot 8 + bagIndex into the side; on the own side a slot left empty
// leaves the offer.
void copyItemToTradeView(int side, int bagIndex);
void copyItemsToTradeView(int side);
// Pet slot into the side; on the own side a slot left empty leaves the
// offer.
void copyPetToTradeView(int side, int slot);
void copyPetsToTradeView(int side);
void swapTradeViewSlots(int side, int a, int b);
// The partner's offer from the server's lines.
void parseTradeItems(const char* text);
void parseTradePet(int n, const char* text);
void parseTradePetSkills(int n, const char* text);
void setTradeItemText(int position, int side, const char* text);
