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

// Window 39, the place-name notice.
enum PlaceNoticeControl : int {
    PN_NAME = 0,
    PN_COUNT = 1,
};

// Written by the game floor; nothing reads it.
extern int placeNoticeRequest;

// The opening effects of the two place-notice routines (cleared by the
// effect when it ends) and the disconnection notice's frame.
struct NOTICE_TASKS {
    ACTION* placeNoticeTask = nullptr;
    ACTION* fieldPlaceNoticeTask = nullptr;
    ACTION* disconnectNoticeTask = nullptr;
};
extern NOTICE_TASKS noticeTasks;

// 1 in the frame in which OK is clicked.
int drawDisconnectNotice();
void showPlaceNotice();
void showFieldPlaceNotice();
int drawPlaceNoticeBox(int input);
void clearPlaceNoticeRequest();
void resetFieldRequests();
void clearPickRequests();
// Forgets the notices' tasks and installs window 39 (its draw hook, the
// battle's notice frame, is set by the battle: setWindowDrawHook).
void installPlaceNoticeWindow();
