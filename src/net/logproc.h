// The log-in process (6) and the log-out process (7) around a character's
// stay in the world.
#pragma once

constexpr int LOG_MESSAGE_SIZE = 256;

// Sub-states of the log-in process.
enum LoginSub : int {
    LOGIN_START = 0,
    LOGIN_BOX = 1,
    LOGIN_MESSAGE_RESET = 100,
    LOGIN_MESSAGE = 101,
};

// Sub-states of the log-out process.
enum LogoutSub : int {
    LOGOUT_START = 0,
    LOGOUT_BOX_RESET = 1,
    LOGOUT_BOX = 2,
    LOGOUT_MESSAGE_RESET = 100,
    LOGOUT_MESSAGE = 101,
    LOGOUT_NOTICE_RESET = 200,   // the server had logged the character out
    LOGOUT_NOTICE = 201,
};

// The steps of the log-out transition.
enum LogoutStep : int {
    LOGOUT_STEP_CAPTURE = 0,
    LOGOUT_STEP_PLAYING = 1,
};

// The message texts of the two processes and the log-out transition's step.
struct LOG_PROC_STATE {
    char loginMessage[LOG_MESSAGE_SIZE]{};
    char logoutMessage[LOG_MESSAGE_SIZE]{};
    int logoutStep = LOGOUT_STEP_CAPTURE;
};
extern LOG_PROC_STATE logProcState;

// The progress boxes the processes run (runCharLoginBox, runCharLogoutBox).
extern int (*loginBoxFunc)();
extern int (*logoutBoxFunc)();

int runLogoutTransition();
