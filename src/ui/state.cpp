#include "ui/state.h"

#include <cstring>

#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/quickact.h"
#include "ui/winsys.h"

// edit
EDIT_FIELD chatInput;
EDIT_FIELD* pFocusEdit;

// ime
char imeCompStr[256];
char imeCompAttr[256];
int imeCompCursor;
int imeConversionMode, imeSentenceMode;

// mouse
MOUSE_STATE mouse;
int hoverDispNo;
uint32_t leftPulseTime, rightPulseTime;
int appliedCursor;
int hoverBlinkPhase;
int hoverBlinkColor;
char hintText[HINT_TEXT_SIZE];
int hintColor;
char hintText2[HINT_TEXT_SIZE];
int hintText2Color;
int windowMouseTaken;   // written by the window manager
std::array<int, CURSOR_SHAPE_COUNT> classCursors;
int classCursorsMade;

// notices
int placeNoticeRequest;
char placeName[64];

// quickact
uint32_t lastShotTick;

// winsys
int mapWindowWasOpen;

void resetUiState()
{
    chatInput = EDIT_FIELD{};
    pFocusEdit = nullptr;

    std::memset(imeCompStr, 0, sizeof imeCompStr);
    std::memset(imeCompAttr, 0, sizeof imeCompAttr);
    imeCompCursor = 0;
    imeConversionMode = 0;
    imeSentenceMode = 0;

    mouse = MOUSE_STATE{};
    hoverDispNo = -1;
    leftPulseTime = rightPulseTime = 0;
    appliedCursor = -1;
    hoverBlinkPhase = 0;
    hoverBlinkColor = hoverBlinkTbl[0];
    std::memset(hintText, 0, sizeof hintText);
    hintColor = 0;
    std::memset(hintText2, 0, sizeof hintText2);
    hintText2Color = 0;
    windowMouseTaken = 0;
    classCursors.fill(0);
    classCursorsMade = 0;

    placeNoticeRequest = 0;
    std::memset(placeName, 0, sizeof placeName);

    lastShotTick = 0;

    mapWindowWasOpen = 0;
}
