// Place notices, the disconnection notice and the per-frame field requests.
#pragma once

extern int placeNoticeRequest;
extern char placeName[64];

int drawDisconnectNotice();
void showPlaceNotice();
void showFieldPlaceNotice();
void resetFieldRequests();
void clearPickRequests();
