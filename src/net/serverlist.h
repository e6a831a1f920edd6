// Server selection (process 2) and the connect steps behind it.
#pragma once

#include <cstdint>

struct ACTION;

constexpr int SERVER_NAME_SIZE = 64;
constexpr int ERROR_TEXT_SIZE = 256;
constexpr int WINDOW_TITLE_SIZE = 128;

enum ServerListSub : int {
    SERVERLIST_ENTRY = 0,
    SERVERLIST_LIST = 1,
    SERVERLIST_PREPARE = 2,
    SERVERLIST_CONNECTING = 3,
    SERVERLIST_MSG_RESET = 100,
    SERVERLIST_MSG = 101,
    SERVERLIST_MSG2 = 102,
};

// runConnectStep's results.
enum ConnectResult : int {
    CONNECT_PENDING = 0,
    CONNECT_DONE = 1,
    CONNECT_NO_NETWORK = -1,
    CONNECT_FAILED = -2,
    CONNECT_NEWEST_FAILED = -3,
};

struct SERVER_LIST_STATE {
    int serverPage = 0;
    int hoverRow = 0;
    char errorText[ERROR_TEXT_SIZE]{};
    int errorTextGbk = 0;   // 1: errorText is GBK
    uint16_t connectStep = 0;
    uint16_t newestStep = 0;
    int boxUnits = 2;
    ACTION* connectBox = nullptr;
    // The main window's title as the log-in screens set it.
    char windowTitle[WINDOW_TITLE_SIZE]{};
};
extern SERVER_LIST_STATE serverListState;
// The display name of each server index.
extern char serverDisplayName[12][SERVER_NAME_SIZE];

void resetConnectStep();
int runConnectStep();
// The box text for a failed connect result, judged by the last log-in code.
const char* getConnectFailText(int result, int loginCode);
// The failure texts of a connect are GBK but the no-network and busy ones.
bool isConnectFailTextGbk(int result, int loginCode);
void setPlainWindowTitle();
// The page toggle: 1 when the page changed (six servers or more).
int toggleServerPage();
// A click on a row of the current page: 1 when its server was chosen.
int selectServerRow(int row);
