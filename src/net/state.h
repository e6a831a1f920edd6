// The state of this floor: one place that defines it and one reset.
#pragma once

#include <cstdint>

#include "net/loginwidgets.h"

struct ACTION;

// rpc: the work buffers initRpc allocates besides the public ones; decoded,
// letter, scrambled and frame buffers hold 3W bytes.
struct RPC_WORK_BUFFERS {
    char* escapeBuf = nullptr;
    char* intTextBuf = nullptr;
    char* decodedBuf = nullptr;
    uint8_t* letterBuf = nullptr;
    uint8_t* scrambledBuf = nullptr;
    uint8_t* frameBuf = nullptr;
};
extern RPC_WORK_BUFFERS rpcWorkBuffers;

// loginwidgets: the message box, the shared yes/no frame, the guild-leader
// notice and one record per progress box.
struct MESSAGE_BOX_STATE {
    int16_t created = 0;
    ACTION* frame = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
};
enum ProgressBoxId : int {
    PROGRESS_CHAR_LIST = 0,
    PROGRESS_CHAR_DELETE = 1,
    PROGRESS_CREATE_CHAR = 2,
    PROGRESS_CHAR_LOGIN = 3,
    PROGRESS_CHAR_LOGOUT = 4,
    PROGRESS_BOX_COUNT = 5,
};
enum ProgressStep : int { PROGRESS_CREATE = 0, PROGRESS_SEND = 1, PROGRESS_WAIT = 2 };
struct PROGRESS_BOX_STATE {
    int step = PROGRESS_CREATE;
    ACTION* frame = nullptr;
    int units = 0;
    int x = 0;
    int textX = 0;
};
// The creation box's request.
constexpr int CREATE_NAME_SIZE = 64;
struct CREATE_CHAR_REQUEST {
    int slot = 0;
    char name[CREATE_NAME_SIZE]{};
    int values[CREATE_VALUE_COUNT]{};
};
struct LOGIN_WIDGETS {
    CREATE_CHAR_REQUEST createCharRequest;
    MESSAGE_BOX_STATE messageBox;
    ACTION* yesNoFrame = nullptr;
    ACTION* guildNoticeFrame = nullptr;
    PROGRESS_BOX_STATE progressBoxes[PROGRESS_BOX_COUNT];
};
extern LOGIN_WIDGETS loginWidgets;

// Puts every variable of this floor back to its start value.
void resetNetState();
