#include "ui/state.h"

#include <cstring>

#include "ui/actionmenu.h"
#include "ui/chatlog.h"
#include "ui/clickcount.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/edit.h"
#include "ui/gesture.h"
#include "ui/hooks.h"
#include "ui/hotkey.h"
#include "ui/hud.h"
#include "ui/ime.h"
#include "ui/layout.h"
#include "ui/locbar.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/quickact.h"
#include "ui/shortcuts.h"
#include "ui/sysmenu.h"
#include "ui/window.h"
#include "ui/winhooks.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

// chatlog
CHAT_LINE chatLog[CHAT_LOG_LINES];
int chatLogPos;
int chatLineCount;

// clickcount
int clickListSize;
int clickThreshold;
CLICK_NODE clickBuiltinNodes[CLICK_BUILTIN_NODES];
CLICK_NODE* clickHeapNodes;
CLICK_NODE clickUsedHead, clickUsedTail, clickFreeHead, clickFreeTail;

// edit
EDIT_FIELD chatInput;
EDIT_FIELD* pFocusEdit;
int editCursorBlink;
int editLeadByte;
INPUT_HISTORY inputHistory;
int historyBrowsePos;
int chatInputShown;
EDIT_FIELD* pMailTextField;
EDIT_FIELD* pProfileTextField;
EDIT_FIELD* pMiniMailTextField;

// ime
char imeCompStr[256];
char imeCompAttr[256];
int imeCompCursor;
IME_CANDIDATE_LIST imeCandidateList;
int imeConversionMode, imeSentenceMode;

// mouse
MOUSE_STATE mouse;
int hoverDispNo;
uint32_t leftPulseTime, rightPulseTime;
int appliedCursor;
int hoverBlinkPhase;
int hoverBlinkColor;
char hintText[HINT_TEXT_SIZE];
uint8_t hintTextGbk;
int hintColor;
char hintText2[HINT_TEXT_SIZE];
int hintText2Color;
std::array<int, CURSOR_SHAPE_COUNT> classCursors;
int classCursorsMade;

// notices
int placeNoticeRequest;
ACTION* placeNoticeTask;
ACTION* fieldPlaceNoticeTask;
ACTION* disconnectNoticeTask;

// quickact
uint32_t lastShotTick;

// window: descriptors (hooks installed by the window owners), per-id
// records, the open windows in stacking order, the window being run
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
int8_t itemWndMode;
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

// winhooks: installed by the game floor
void (*buildFieldHud)();
void (*rebuildFieldHud)();
void (*buildBattleHud)();
int (*runShortcutAction)(int action, int arg);

// dialogs: list selection (44), the caller's list (45), character
// selection (46), the confirmation box (47)
std::array<std::array<char, LIST_SEL_ENTRY_SIZE>, LIST_SEL_MAX> listSelEntries;
int listSelCount;
int listSelTop;
ListSelCallback listSelCallback;
const char* const* list2Texts;
const uint8_t* list2Colors;
int list2Count;
int list2Top;
List2Callback list2NextCallback;
List2Callback list2Callback;
uint8_t list2Armed;
const CHAR_SEL_ROW* charSelRows;
int charSelCount;
CharSelCallback charSelCallback;
uint8_t charSelArmed;
char confirmText[CONFIRM_TEXT_SIZE];
int confirmButtonMask;
int confirmWidth;
ConfirmOpenCallback confirmOpenCallback;
std::array<ConfirmButtonCallback, CONFIRM_BUTTONS> confirmButtonCallback;

// sysmenu: the open drawer and its slide, the volume digits, the cursor mode
int8_t sysMenuDrawer;
int sysMenuDrawerPos;
int sysMenuDrawerSpeed;
char bgmVolumeText[VOLUME_TEXT_SIZE];
char seVolumeText[VOLUME_TEXT_SIZE];

// hud: the panels' point texts, the notice icons and their blink, the
// bottom bar under the mouse
char lpText[POINTS_TEXT_SIZE];
char fpText[POINTS_TEXT_SIZE];
int hudBlinkCounter;
int bonusIconOn, injuryIconOn, mailIconOn;
int bottomBarHovered;

// actionmenu: the last request sent
uint32_t lastActionRequestTick;

// hotkey: the word being edited and its edit line
int8_t hotkeyEditRow;
EDIT_LINE_DESC hotkeyPhraseEdit;
EDIT_FIELD hotkeyWordField;

// locbar: the gesture bar's current gesture
std::array<uint8_t, GESTURE_BUTTONS> gestureSelected;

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
    clickListSize = CLICK_BUILTIN_NODES;
    clickThreshold = CLICK_THRESHOLD_DEFAULT;
    std::memset(clickBuiltinNodes, 0, sizeof clickBuiltinNodes);
    clickUsedHead = clickUsedTail = clickFreeHead = clickFreeTail = CLICK_NODE{};
    initClickCounter();

    chatInput = EDIT_FIELD{};
    pFocusEdit = nullptr;
    editCursorBlink = 0;
    editLeadByte = 0;
    std::memset(&inputHistory, 0, sizeof inputHistory);
    historyBrowsePos = -1;
    chatInputShown = 1;
    pMailTextField = nullptr;
    pProfileTextField = nullptr;
    pMiniMailTextField = nullptr;

    std::memset(imeCompStr, 0, sizeof imeCompStr);
    std::memset(imeCompAttr, 0, sizeof imeCompAttr);
    imeCompCursor = 0;
    std::memset(&imeCandidateList, 0, sizeof imeCandidateList);
    imeConversionMode = 0;
    imeSentenceMode = 0;

    mouse = MOUSE_STATE{};
    hoverDispNo = -1;
    leftPulseTime = rightPulseTime = 0;
    appliedCursor = -1;
    hoverBlinkPhase = 0;
    hoverBlinkColor = hoverBlinkTbl[0];
    std::memset(hintText, 0, sizeof hintText);
    hintTextGbk = 0;
    hintColor = 0;
    std::memset(hintText2, 0, sizeof hintText2);
    hintText2Color = 0;
    classCursors.fill(0);
    classCursorsMade = 0;

    placeNoticeRequest = 0;
    placeNoticeTask = nullptr;
    fieldPlaceNoticeTask = nullptr;
    disconnectNoticeTask = nullptr;

    lastShotTick = 0;

    releaseOpenWindows();
    setDefaultWindowDescs();
    setPlaceNoticeDesc();
    installDialogWindows();
    installSystemMenu();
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

    shortcutMode = SHORTCUTS_STD;

    statusPanelSize = 0;
    showLpFpGauges = 0;
    actionMenuForm = 0;
    itemWndMode = -1;
    battleItemWndMode = -1;
    addressBookView = 0;
    chatWidth = 12;
    chatHeight = 4;
    chatBarMode = 0;
    std::memset(&layoutFileBuf, 0, sizeof layoutFileBuf);
    layoutFileLength = 0;
    setDefaultWindowLayout();

    pendingResultKind = RESULT_NONE;
    unspentBonusPoints = 0;
    initWndTbl();
    mapWndHidden = 0;

    buildFieldHud = nullptr;
    rebuildFieldHud = nullptr;
    buildBattleHud = nullptr;
    runShortcutAction = nullptr;

    for (auto& e : listSelEntries)
        e.fill(0);
    listSelCount = 0;
    listSelTop = 0;
    listSelCallback = nullptr;
    list2Texts = nullptr;
    list2Colors = nullptr;
    list2Count = 0;
    list2Top = 0;
    list2NextCallback = nullptr;
    list2Callback = nullptr;
    list2Armed = 0;
    charSelRows = nullptr;
    charSelCount = 0;
    charSelCallback = nullptr;
    charSelArmed = 0;
    std::memset(confirmText, 0, sizeof confirmText);
    confirmButtonMask = 0;
    confirmWidth = 3;
    confirmOpenCallback = nullptr;
    confirmButtonCallback.fill(nullptr);

    sysMenuDrawer = -1;
    sysMenuDrawerPos = 0;
    sysMenuDrawerSpeed = 0;
    std::memset(bgmVolumeText, 0, sizeof bgmVolumeText);
    std::memset(seVolumeText, 0, sizeof seVolumeText);

    std::memset(lpText, 0, sizeof lpText);
    std::memset(fpText, 0, sizeof fpText);
    hudBlinkCounter = 0;
    bonusIconOn = injuryIconOn = mailIconOn = 0;
    bottomBarHovered = 0;
    installFieldHud();

    lastActionRequestTick = 0;

    hotkeyEditRow = -1;
    hotkeyWordField = EDIT_FIELD{};
    resetHotkeyPhraseEdit();
    installHotkeyWindow();

    gestureSelected.fill(0);

    lastGestureTick = 0;
}
