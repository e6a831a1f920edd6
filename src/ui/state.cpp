#include "ui/state.h"

#include <cstring>

#include "ui/chatlog.h"
#include "ui/clickcount.h"
#include "ui/edit.h"
#include "ui/ime.h"
#include "ui/mouse.h"
#include "ui/notices.h"
#include "ui/winsys.h"

// chatlog
CHAT_LINE chatLog[CHAT_LOG_LINES];
int chatLogPos;
int chatLineCount;
void (*chatLinesClearedHook)();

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
void (*sendChatLineHook)(const char* text, int color);
int (*chatLineCharsHook)();

// ime
char imeCompStr[256];
char imeCompAttr[256];
int imeCompCursor;
IME_CANDIDATE_LIST imeCandidateList;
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
    std::memset(chatLog, 0, sizeof chatLog);
    chatLogPos = 0;
    chatLineCount = 0;
    chatLinesClearedHook = nullptr;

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
    sendChatLineHook = nullptr;
    chatLineCharsHook = nullptr;

    std::memset(imeCompStr, 0, sizeof imeCompStr);
    std::memset(imeCompAttr, 0, sizeof imeCompAttr);
    imeCompCursor = 0;
    std::memset(&imeCandidateList, 0, sizeof imeCandidateList);
    imeConversionMode = 0;
    imeSentenceMode = 0;

    mouse = MOUSE_STATE{};
    hoverDispNo = -1;

    placeNoticeRequest = 0;
    std::memset(placeName, 0, sizeof placeName);

    mapWindowWasOpen = 0;
}
