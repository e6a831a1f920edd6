#include "ui/state.h"

#include <cstring>

#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/mouse.h"
#include "ui/notices.h"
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

// notices
int placeNoticeRequest;
char placeName[64];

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

    placeNoticeRequest = 0;
    std::memset(placeName, 0, sizeof placeName);

    mapWindowWasOpen = 0;
}
