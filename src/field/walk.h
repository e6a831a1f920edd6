// The player's walk over the map once a frame: step batches from the route,
// their "W" reports, the glide from cell to cell, turning on the spot, and
// the party members following one cell behind each other.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/anim.h"

struct ACTION;

constexpr int WALK_BATCH_MAX = 2;
constexpr int PARTY_SLOTS = 5;
constexpr int WALK_UNITS_PER_FRAME = 4;
constexpr uint32_t TURN_INTERVAL_MS = 500;
// Status bits the walk reads.
constexpr int16_t STATUS_PARTY_LEADER = 0x100;
constexpr int16_t STATUS_CARRIED = 0x80;
constexpr int RIDE_END_ACTION = 70;

// The steps of the current batch, taken from the front of the route.
extern std::array<int16_t, WALK_BATCH_MAX> walkStepDir;
extern int16_t walkStepNum;
// 1 when the last movePlayer reached the walk target.
extern int16_t arrivedThisFrame;
// Set by the stop requests; cleared once no wait is set.
extern int16_t walkBlocked;
// The own task's direction while walking, -1 while standing.
extern int16_t playerWalkDir;
// The used party slots with a task, in chain order, -1 after the last.
extern std::array<int16_t, PARTY_SLOTS> partyOrder;
// Ticks of the last turn sent by turnPlayer and by faceClickedCell.
extern uint32_t lastTurnTime, lastFaceTime;

// The own character's task and the field character tasks, as the walk
// drives them. The game installs the own-character and character-task
// functions; while one is missing the walk goes on without that part.
extern ACTION* (*playerTaskHook)();        // the own task, or none
extern ACTION* (*playerCompanionHook)();   // its companion, or none
extern void (*setPlayerDirHook)(int dir);
extern void (*setPlayerMotionHook)(int motion);
extern void (*setPlayerMovingHook)(int moving);
extern int (*isPlayerMovingHook)();
extern void (*syncPlayerTaskHook)();
// The ride's end on the task: ride state 2, mount state 0.
extern void (*endPlayerRideHook)();
extern void (*pushCharaStepHook)(ACTION* task, int x, int y);
extern void (*popCharaStepHook)(ACTION* task);
extern void (*setCharaStepHook)(ACTION* task, int x, int y, int speed, float factor);
extern void (*setCharaStepSpeedHook)(ACTION* task, int x, int y, int speed);
extern void (*moveCharaHook)(ACTION* task);
extern void (*moveCharaScaledHook)(ACTION* task);

void updateFieldWalk();
// Alone or leading the party: the player chooses its route.
bool isWalkingLead();
void walkPlayer();
void walkParty();
// A member left: the chain behind slot n closes the gap toward (x, y).
void followPartyLeader(int n, int x, int y);
void turnPlayer(int dir);
void faceClickedCell();
void startPlayerStep(int x, int y, int speedPercent);
void setFollowStep(int x, int y, int speedPercent);
void movePlayer();
void buildPartyOrder();
// Snaps the player onto the cell it walks to and stops all walking.
void restorePlayerGrid();
// The player's speed percent (100 until the server sends one).
int playerSpeedPercent();
