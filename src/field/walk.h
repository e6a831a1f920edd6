// The player's walk over the map once a frame: step batches from the route,
// their "W" reports, the glide from cell to cell, turning on the spot, and
// the party members following one cell behind each other.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/anim.h"

constexpr int WALK_BATCH_MAX = 2;
constexpr int PARTY_SLOTS = 5;
constexpr int WALK_UNITS_PER_FRAME = 4;
constexpr uint32_t TURN_INTERVAL_MS = 500;
// Status bits the walk reads.
constexpr int16_t STATUS_PARTY_LEADER = 0x100;
constexpr int16_t STATUS_CARRIED = 0x80;
constexpr int RIDE_END_ACTION = 70;

// The walk's state from frame to frame.
struct WALK_STATE {
    // The steps of the current batch, taken from the front of the route.
    std::array<int16_t, WALK_BATCH_MAX> walkStepDir{};
    int16_t walkStepNum = 0;
    // 1 when the last movePlayer reached the walk target.
    int16_t arrivedThisFrame = 0;
    // Set by the stop requests; cleared once no wait is set.
    int16_t walkBlocked = 0;
    // The own task's direction while walking, -1 while standing; the
    // falling weather particles shift by it.
    int16_t playerWalkDir = -1;
    // The used party slots with a task, in chain order, -1 after the last.
    static_assert(PARTY_SLOTS == 5);
    std::array<int16_t, PARTY_SLOTS> partyOrder{-1, -1, -1, -1, -1};
    // Ticks of the last turn sent by turnPlayer and by faceClickedCell.
    uint32_t lastTurnTime = 0, lastFaceTime = 0;
};
extern WALK_STATE walkState;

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
