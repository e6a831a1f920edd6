#include "ui/notices.h"

#include "core/proc.h"

// The notice box comes with the dialogs; until then nothing can be clicked,
// so the connection-lost screen waits.
int drawDisconnectNotice()
{
    return 0;
}

void showPlaceNotice() {}
void showFieldPlaceNotice() {}

void resetFieldRequests()
{
    placeNoticeTick = 0;
}

void clearPickRequests() {}
