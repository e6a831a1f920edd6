// The flight scene: a carried party crosses a sky screen between two maps.
#pragma once

#include <array>
#include <cstdint>

#include "field/party.h"

struct ACTION;

constexpr int FLIGHT_SEATS = 5;
constexpr int FLIGHT_START_XY = -100;

// What the warp keeps of the chain that carries the player.
struct FLIGHT_PARTY {
    int graphic;
    int dir;
    int seconds;
    std::array<int, FLIGHT_SEATS> memberIds;        // 0: empty seat
    std::array<int, FLIGHT_SEATS> memberGraphics;   // 0: no member sprite
};

// The work area of the flight task: a party chain's.
using FLIGHT_CHAIN = PARTY_CHAIN;
static_assert(FLIGHT_SEATS == CHAIN_SEATS);

struct SEAT_OFFSET {
    int16_t x, y;
};

extern int flightGraphic;
extern int flightDir;
extern int flightTime;   // frames
extern std::array<int, FLIGHT_SEATS> flightMemberIds;
extern std::array<int, FLIGHT_SEATS> flightMemberGraphics;

// Carrier angles by direction (degrees): the swoop and the flight.
extern const std::array<int16_t, 8> swoopAngleTable;
// The carrier kind of a graphic: 1 and 2 for the two seated carriers, else 0.
int carrierKind(int graphic);
// A rider's offset on the carrier; (0, 0) for unlisted seats.
SEAT_OFFSET seatOffset(int carrierGraphic, int seat, int dir);
// The angle of a direction; 0 for one outside 0-7.
int swoopAngle(int dir);

// 1 while the field runs its flight or the carried map change.
int isWarping();
// Fills out from a carrier chain; 0 when it cannot. The party chains
// provide it.
int describeCarrierChain(ACTION* chain, FLIGHT_PARTY* out);
void storeFlightParty(const FLIGHT_PARTY& party);
void saveFlightParty();
ACTION* createFlightTask();
void startFlight();
void drawSkyScreen();
void runFlight(ACTION* t);
