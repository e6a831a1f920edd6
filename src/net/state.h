// The state of this floor: one place that defines it and one reset.
#pragma once

#include <cstdint>

#include "net/loginwidgets.h"

struct ACTION;

// net: the first pump stamps lastSendTick once.
extern bool pumpStarted;

// rpc: the work buffers initRpc allocates besides the public ones; decoded,
// letter, scrambled and frame buffers hold 3W bytes.
namespace rpcbuf {
extern char* escapeBuf;
extern char* intTextBuf;
extern char* decodedBuf;
extern uint8_t* letterBuf;
extern uint8_t* scrambledBuf;
extern uint8_t* frameBuf;
}   // namespace rpcbuf

// newest: when the note request started (its deadline counts from there).
extern uint32_t newestStart;

// loginwidgets: the message box, the shared yes/no frame, the guild-leader
// notice and one record per progress box.
struct MESSAGE_BOX_STATE {
    int16_t created;
    ACTION* frame;
    int x, y, w, h;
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
    int step;
    ACTION* frame;
    int units;
    int x;
    int textX;
};
// The creation box's request.
constexpr int CREATE_NAME_SIZE = 64;
struct CREATE_CHAR_REQUEST {
    int slot;
    char name[CREATE_NAME_SIZE];
    int values[CREATE_VALUE_COUNT];
};
extern CREATE_CHAR_REQUEST createCharRequest;
extern MESSAGE_BOX_STATE messageBox;
extern ACTION* yesNoFrame;
extern ACTION* guildNoticeFrame;
extern PROGRESS_BOX_STATE progressBoxes[PROGRESS_BOX_COUNT];

// Puts every variable of this floor back to its start value.
void resetNetState();
