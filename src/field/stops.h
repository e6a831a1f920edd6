// What stops a walk and hands it to the server: stop tiles, event tiles and
// encounters, with their requests and the answers' handshake values.
#pragma once

#include <cstdint>

// Kinds of a pending stop.
enum StopKind : int16_t {
    STOP_NONE = 0,
    STOP_EVENT = 1,     // event tile: entered, then "EV"
    STOP_ENCOUNT = 2,   // encounter: "EN"
    STOP_TILE = 3,      // stop tile: halted in front, then "EV" 2
};

// Tile kinds of the low byte of a flag cell that are event tiles.
enum GateKind : int {
    GATE_ALWAYS_1 = 3,
    GATE_MORNING = 6,
    GATE_DAY = 7,   // day and evening
    GATE_NIGHT = 8,
    GATE_ALWAYS_2 = 9,
    GATE_ALWAYS_3 = 10,
    GATE_ALWAYS_4 = 11,
    GATE_ALWAYS_5 = 13,
};

constexpr int ENCOUNT_STEPS_BEFORE_RISE = 6;
constexpr int ENCOUNT_RATE_LIMIT = 100;
// Battle kinds that "EN" may start.
constexpr int BATTLE_KIND_FIRST = 1, BATTLE_KIND_LAST = 6;

extern int stopPending;
extern int16_t stopCountdown;   // arrivals left before the stop fires
extern int16_t stopKind;
extern int stopDir;
// The kind of the last tile tested as an event tile.
extern int16_t gateKind;

// Percent a roll; the start value and the top from the server's "EP".
extern int16_t encountRate, encountRateBase, encountRateMax;
// Rolls since the area was entered or the last encounter (up to 6).
extern int16_t encountSteps;

// The next "EV" number; it only grows.
extern int eventSeqNo;
// The numbers of the last event-tile and stop-tile requests; -1 none.
extern int eventSeqPending, event2SeqPending;
// 1 while the answer to an event-tile request is awaited.
extern int eventAnswerWait;

// Keeps whether the map coordinates window is open, for after the warp or
// battle; a record already kept stays.
void rememberMapWindow();
// Cuts the batch just taken at its first stop and drops the rest of the route.
void findRouteStop();
// 1 when a pending stop sent its request this frame.
int fireRouteStop();
void clearRouteStop();
int isStopTile(int x, int y);
int isGateTile(int x, int y);
int checkEncount();
void sendTileEvent();
void sendEncount();
void sendStopTileEvent();
// The encounter chance back to the area's start value.
void resetEncounterChance();
void resetEncounterSteps();
// The walk's own waits cleared when a battle starts.
void clearFieldWaits();
