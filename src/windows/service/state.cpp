#include "windows/service/state.h"

#include <cstring>

#include "windows/service/servicewin.h"

int serverWindowType;
int serverWindowObj;
int tradePartnerState;
int tradeOwnState;
int tradePartnerGold;
ACTION* tradePetPreviewTask;
int serverWindowOriginX, serverWindowOriginY;

// The player's map position as the field last reported it; the field
// writes these once it exists.
int serviceWalkMapX, serviceWalkMapY;

char tradePartnerName[17];

void resetServiceWindowsState()
{
    serverWindowType = -1;
    serverWindowObj = 0;
    tradePartnerState = 0;
    tradeOwnState = 0;
    tradePartnerGold = 0;
    tradePetPreviewTask = nullptr;
    serverWindowOriginX = 0;
    serverWindowOriginY = 0;
    serviceWalkMapX = 0;
    serviceWalkMapY = 0;
    std::memset(tradePartnerName, 0, sizeof tradePartnerName);
}
