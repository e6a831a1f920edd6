// The current process and the requests to change it. The process manager of
// the game floor runs the processes; every floor may read and request them.
#pragma once

#include <cstdint>

enum Proc : int {
    PROC_NONE = 0,
    PROC_TITLE = 1,
    PROC_SERVER_SELECT = 2,
    PROC_CHAR_SELECT = 3,
    PROC_CHAR_CREATE = 4,
    PROC_ENTRY_RESET = 5,
    PROC_LOGIN = 6,
    PROC_LOGOUT = 7,
    PROC_FIELD = 9,
    PROC_BATTLE = 10,
    PROC_CONNECTION_LOST = 11,
};

extern int procNo;
extern int procSubNo;
extern int nextProcNo;
extern int nextProcSubNo;

// Bit 0: waiting for the first map message; bit 1: for the first object list.
enum FieldDataWaitBits : uint8_t {
    FIELD_WAIT_MAP = 0x01,
    FIELD_WAIT_OBJECTS = 0x02,
};
extern uint8_t fieldDataWait;
// Tick when the field last became visible; 0 while a battle starts.
extern uint32_t placeNoticeTick;

// At once: later code of this frame sees the new process.
void setProc(int proc);
void setProcSub(int proc, int sub);
// Taken at the top of the next runProc.
void requestProc(int proc);
// A queued request moves into procNo and procSubNo.
void takeProcRequest();
