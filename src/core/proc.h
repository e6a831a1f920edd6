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

// Sub-states of the field process.
enum FieldSub : int {
    FIELD_ENTER = 0,              // entry from the log-in
    FIELD_BACK_FROM_BATTLE = 1,   // entry from the battle
    FIELD_RETURN_TRANSITION = 2,
    FIELD_LOOP = 3,
    FIELD_BATTLE_CAPTURE = 4,
    FIELD_TO_BATTLE = 5,
    FIELD_RETURN_WAIT = 11,
    FIELD_SHOW = 20,
    FIELD_ENTRY_WORK = 100,
    FIELD_DATA_WAIT = 101,
    FIELD_DATA_READY = 102,
    FIELD_ENTRY_TRANSITION = 103,
    FIELD_ENTRY_WAIT = 104,
    FIELD_MAP_CHANGE = 200,   // set by the map change and the event tiles
    FIELD_MAP_LEAVE = 201,
    FIELD_EVENT_WAIT = 202,
    FIELD_MAP_ARRIVE = 204,
    FIELD_MAP_WAIT = 205,
    FIELD_FLIGHT_START = 250,
    FIELD_FLIGHT = 251,
    FIELD_LANDING = 252,
};

// Sub-states of the connection-lost process.
enum LostSub : int {
    LOST_START = 0,
    LOST_FADE = 1,
    LOST_NOTICE = 2,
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
