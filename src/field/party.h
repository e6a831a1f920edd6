// Party chains: a carrier with up to five riders drawn as one chain, either
// a character on the map that picks them up and spirals away (code 81 of
// "CA") or a flying carrier that swoops down and lets them off (code 82).
#pragma once

#include <cstdint>

struct ACTION;

constexpr int CHAIN_SEATS = 5;
constexpr int CHAIN_TASK_PRIO = 2;
constexpr int CHAIN_MEMBER_PRIO = 3;
constexpr int CHAIN_DISP_PRIO = 10;

// The work area of a chain task (the flight task shares it).
struct PARTY_CHAIN {
    int32_t memberIds[CHAIN_SEATS];   // 0: empty seat
    ACTION* members[CHAIN_SEATS];     // member sprites, or null
    int32_t counter;                  // -1 while the take-off plays
    ACTION* next;
};

// Carrier action codes of "CA".
enum CarrierCode : int {
    CARRIER_PICK_UP = 81,
    CARRIER_SWOOP = 82,
};

// Chain phases.
enum ChainPhase : int16_t {
    CHAIN_GATHER = 1,
    CHAIN_TAKE_OFF = 2,
    CHAIN_RIDE_IN = 3,
    CHAIN_LAND = 4,
    CHAIN_FLY_AWAY = 5,
};

// Member phases.
enum MemberPhase : int32_t {
    MEMBER_BOARDING = 1,
    MEMBER_ABOARD = 2,
    MEMBER_RIDING_IN = 3,
    MEMBER_JUMPING = 4,
    MEMBER_LANDED = 5,
};

extern ACTION* partyChainTop;

// Fields of ACTION that chains and their members give a meaning.
int16_t& chainPhase(ACTION* chain);
int16_t& chainSavedDir(ACTION* chain);
int32_t& chainSeconds(ACTION* chain);
int32_t& chainActionOverride(ACTION* chain);
int32_t& chainDrawIndex(ACTION* chain);
int32_t& memberSeat(ACTION* member);
int32_t& memberPhase(ACTION* member);
int32_t& memberCount(ACTION* member);
PARTY_CHAIN* chainWork(ACTION* chain);

// 0 when the code is neither 81 nor 82, else 1.
int applyCarrierAction(int id, int gridX, int gridY, int dir, int code, const char* record);
ACTION* createCarrierChain(int graphic, int gridX, int gridY, int dir, int seconds);
ACTION* createCarrierSprite(int graphic, int gridX, int gridY, int dir);
void runCarrierChain(ACTION* chain);
void runCarrierSprite(ACTION* chain);
void updateChainMember(ACTION* chain, ACTION* member);
void updateSpriteMember(ACTION* chain, ACTION* member);
// The action a rider takes on a carrier by its graphic.
int ridingAction(int graphic);

void appendPartyChain(ACTION* chain);
void unlinkPartyChain(ACTION* chain);
// The first chain with the id among its riders; none for ids of 0 or less.
ACTION* findPartyChain(int objectId);
// Forgets the list (its tasks went with the task list).
void clearPartyChains();
// Deletes every chain with its member sprites and empties the list.
void deletePartyChains();
