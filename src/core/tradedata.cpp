#include "core/tradedata.h"

#include <cstddef>

int addTradeOfferItem(int, int) { return 0; }
int removeTradeOfferItem(int) { return -1; }
void swapTradeOfferItems(int, int) { }
int getTradeOfferItem(int) { return -1; }
int addTradeOfferPet(int, int) { return 0; }
int removeTradeOfferPet(int) { return -1; }
void swapTradeOfferPets(int, int) { }
int getTradeOfferPet(int) { return -1; }
void swapTradeItemSlots(int, int) { }

void clearTradeSide(int side)
{
    if (side == PARTNER_SIDE)
        tradeData.tradePartnerGold = 0;
}

void copyItemToTradeView(int, int) { }
void copyItemsToTradeView(int) { }
void copyPetsToTradeView(int) { }
void swapTradeViewSlots(int, int, int) { }
void parseTradeItems(const char*) { }
void parseTradePet(int, const char*) { }
void parseTradePetSkills(int, const char*) { }
void setTradeItemText(int, int, const char*) { }
