// Place notices, the disconnection notice and the per-frame field requests.
#pragma once

#include "core/mapview.h"

struct ACTION;

constexpr int PLACE_NOTICE_MS = 2000;

// The disconnection notice's rectangle and its OK button.
constexpr int LOST_NOTICE_X = 160;
constexpr int LOST_NOTICE_Y = 156;
constexpr int LOST_NOTICE_W = 320;
constexpr int LOST_NOTICE_H = 144;
constexpr int LOST_OK_W = 66;
constexpr int LOST_OK_H = 17;

extern int placeNoticeRequest;
// The opening effects of the two place-notice routines (cleared by the
// effect when it ends) and the disconnection notice's frame.
extern ACTION* placeNoticeTask;
extern ACTION* fieldPlaceNoticeTask;
extern ACTION* disconnectNoticeTask;

// 1 in the frame in which OK is clicked.
int drawDisconnectNotice();
void showPlaceNotice();
void showFieldPlaceNotice();
int drawPlaceNoticeBox(int input);
void clearPlaceNoticeRequest();
void resetFieldRequests();
void clearPickRequests();
// Gives window 39 its text control and hooks (the state reset calls it).
void setPlaceNoticeDesc();
