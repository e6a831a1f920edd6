// The action text: its readers, its command table and the master that
// plays one text, command after command, as action tasks.
#pragma once

#include <array>
#include <cstdint>

#include "core/action.h"

// Command indexes of the action text.
enum BattleCommand : int {
    CMD_SKL = 0,
    CMD_ESC = 1,
    CMD_CLR = 2,
    CMD_SUP = 3,
    CMD_POS = 4,
    CMD_MON = 5,
    CMD_EQU = 6,
    CMD_ITM = 7,
    CMD_CMB = 8,
    CMD_PSN = 9,
    CMD_ANR = 10,
    CMD_PUE = 11,
    CMD_ACT = 12,
    CMD_CFP = 13,
    CMD_CHT = 14,
    CMD_PNO = 15,
    CMD_PLV = 16,
    CMD_CBC = 17,
    CMD_PDN = 18,
    CMD_REB = 19,
    CMD_BST = 20,
    CMD_GMN = 21,
    CMD_RID = 22,
    CMD_END = 23,
    CMD_COUNT = 24,   // not in the table
};

constexpr int ACTION_SLOTS = 32;
constexpr int COMMAND_START = 2;   // behind "M|"
constexpr int MOVIE_CHAT_SIZE = 256;

extern const std::array<const char*, CMD_COUNT + 1> battleCmdName;

// The master's state.
extern int movieCursorA;
extern int movieCursorB;
extern std::array<ACTION*, ACTION_SLOTS> actionSlots;
extern uint32_t actionBusyMask;
extern std::array<int, 22> positionBusy;
extern int startCounter;
extern int textEnded;
extern int playbackResult;   // PlaybackState
// A turn still playing after this many frames is dropped: its tasks go,
// everybody stands at home and the next turn comes.
constexpr int PLAYBACK_FRAME_LIMIT = 3 * 60 * 60;   // three minutes
extern int playbackFrames;
extern int playbackFrameLimit;

// A reader over the action text: fields are checked, a field that is not
// there or not a number marks the reader bad and reads 0.
struct MovieReader {
    const char* text;
    int pos;
    bool bad;
};
int readMovieNumber(MovieReader& r);
// A position field: 0-21 (50, 51 for 20, 21), 255 the end of a list; any
// other value marks the reader bad and gives -1.
int readMoviePosition(MovieReader& r);
void readMovieText(MovieReader& r, char* out, int size);
// The index of the name (CMD_COUNT when it is not in the table).
int lookUpCommand(const char* name);
// The next command name from pos: 1 and the name's index, its fields'
// start in *fields; 0 at the end of the text.
int findNextCommand(const char* text, int pos, int* index, int* fields);

// What the fields of one command say.
struct COMMAND_SCAN {
    int index;
    int actor;   // -1 none
    int counted;
    uint32_t mask;   // involved positions
    int end;         // behind the last field
    int valid;       // every field there and in range
    int playable;    // this client plays it (others are passed over)
    int pairsFrom;   // where the riding pairs taken into it begin
};
// Reads the fields of the command of the given index starting at fields.
COMMAND_SCAN scanCommand(const char* text, int index, int fields);

// From pos, the next command this client plays: 1 with its scan and its
// fields' start; passes over malformed commands (to the next name behind a
// '|') and the ones it does not play. 0 at the end of the text.
int nextPlayableCommand(const char* text, int pos, COMMAND_SCAN* out, int* fields);

// One step of the master; called once a frame while the text plays.
void runBattleMovie();
