#include "ui/state.h"

#include <cstring>

#include "ui/chatlog.h"
#include "ui/clickcount.h"
#include "ui/controls.h"
#include "ui/edit.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
#include "ui/ime.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/quickact.h"
#include "ui/shortcuts.h"
#include "ui/window.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

// chatlog
CHAT_LINE chatLog[CHAT_LOG_LINES];
int chatLogPos;
int chatLineCount;

// clickcount
CLICK_COUNTER clickCounter;

// edit
EDIT_FIELD chatInput;
EDIT_FIELD* pFocusEdit;
int chatInputShown;
EDIT_STATE editState;

// ime
char imeCompStr[256];
char imeCompAttr[256];
int imeCompCursor;
IME_CANDIDATE_LIST imeCandidateList;
int imeConversionMode, imeSentenceMode;

// mouse
MOUSE_STATE mouse;
POINTER_STATE pointerState;
int hoverDispNo;
int hoverBlinkColor;
char hintText[HINT_TEXT_SIZE];
uint8_t hintTextGbk;
int hintColor;
char hintText2[HINT_TEXT_SIZE];
int hintText2Color;

// notices
int placeNoticeRequest;

// quickact
uint32_t lastShotTick;

// window: descriptors (controls and hooks installed by the window owners),
// per-id records, the open windows in stacking order, the window being run
WINDOW_DESC windowDescs[WINDOW_ID_COUNT];
WINDOW_SAVE windowSaveTbl[WINDOW_ID_COUNT];
WINDOW* openWindowTbl[MAX_OPEN_WINDOWS];
WINDOW* pCurWindow;
int curWindowId;
int curControl;
WINDOW_SAVE* pCurWindowSave;
CTL_EDIT_DATA* pFocusEditCtl;

// winmgr: per-frame mouse claims and map permissions, chat view switches
int openWindowCount;
int windowMouseTaken;
int mapClickEnable;
int mapCursorEnable;
int chatRangeShowTime;

// controls: the object being dragged or carried
DRAG_STATE dragState;

// shortcuts
int shortcutMode;

// layout: settings kept in the layout file and the file image
int statusPanelSize;
int showLpFpGauges;
int actionMenuForm;
int8_t battleItemWndMode;
int addressBookView;
int chatWidth;
int chatHeight;
int chatBarMode;
WINDOW_LAYOUT layoutFileBuf;
int64_t layoutFileLength;

// winsys: pending result window, bonus points, side-window slots
int pendingResultKind;
int unspentBonusPoints;
WND_ENTRY wndTbl[WND_ENTRY_COUNT];
int wndSlot[2];
int mapWndHidden;
int& mapWindowWasOpen = mapWndHidden;   // the game floor's name, not a variable of its own

// gesture: the last gesture sent
uint32_t lastGestureTick;

// what this floor asks of the floors above, filled by their install
UI_HOOKS uiHooks;

void resetUiState()
{
    uiHooks = {};

    std::memset(chatLog, 0, sizeof chatLog);
    chatLogPos = 0;
    chatLineCount = 0;

    releaseClickCounter();
    clickCounter = {};
    initClickCounter();

    chatInput = EDIT_FIELD{};
    pFocusEdit = nullptr;
    chatInputShown = 1;
    editState = {};

    std::memset(imeCompStr, 0, sizeof imeCompStr);
    std::memset(imeCompAttr, 0, sizeof imeCompAttr);
    imeCompCursor = 0;
    imeCandidateList = IME_CANDIDATE_LIST{};
    imeConversionMode = 0;
    imeSentenceMode = 0;

    mouse = MOUSE_STATE{};
    pointerState = {};
    hoverDispNo = -1;
    hoverBlinkColor = hoverBlinkTbl[0];
    std::memset(hintText, 0, sizeof hintText);
    hintTextGbk = 0;
    hintColor = 0;
    std::memset(hintText2, 0, sizeof hintText2);
    hintText2Color = 0;

    placeNoticeRequest = 0;
    lastShotTick = 0;
    lastGestureTick = 0;

    // The windows: none open, every descriptor back to its built-in row
    // (the windows' install functions add their controls and hooks).
    releaseOpenWindows();
    setDefaultWindowDescs();
    for (WINDOW_SAVE& w : windowSaveTbl)
        w = WINDOW_SAVE{};
    pCurWindow = nullptr;
    curWindowId = 0;
    curControl = -1;
    pCurWindowSave = nullptr;
    pFocusEditCtl = nullptr;
    openWindowCount = 0;
    windowMouseTaken = 0;
    mapClickEnable = 0;
    mapCursorEnable = 0;
    chatRangeShowTime = 0;
    resetDragState();

    // The layout file's settings; the gauges and the chat bar's form keep
    // theirs over a layout default, so they start here.
    std::memset(&layoutFileBuf, 0, sizeof layoutFileBuf);
    layoutFileLength = 0;
    showLpFpGauges = 0;
    chatBarMode = 0;
    setDefaultWindowLayout();

    pendingResultKind = RESULT_NONE;
    unspentBonusPoints = 0;
    initWndTbl();
    mapWndHidden = 0;
}
