/*
 * Flies a carrier and its riders over a sky screen between two maps. The party that carries the
 * player is first saved into the flight globals; createFlightTask then builds one carrier task and
 * a task for each occupied seat from them, so the globals must be filled before it runs. After
 * that runFlight alone moves and queues the whole group each frame. It keeps reading the globals
 * for graphic, direction and duration, so changing them in mid-flight changes the path.
 */
#include "field/flight.h"

#include <algorithm>

#include "core/action.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "core/proc.h"
#include "field/field.h"
#include "field/floorfx.h"
#include "field/particles.h"
#include "graphics/anim.h"
#include "graphics/displist.h"
#include "graphics/sprmgr.h"
#include "sound/sound.h"

const std::array<int16_t, 8> swoopAngleTable = {135, 90, 45, 0, 315, 270, 225, 180};

namespace {

constexpr int CARRIER_KINDS = 3;
// Each entry is the swoop angle of the same direction turned by 180 degrees (direction 0: 135 and
// 315), so the wind blows against the flight.
constexpr std::array<int16_t, 8> flightWindTable = {315, 270, 225, 180, 135, 90, 45, 0};

using SeatRow = std::array<SEAT_OFFSET, 8>;
// By carrier kind and seat; kind 0 and the seats not listed are (0, 0).
constexpr std::array<std::array<SeatRow, FLIGHT_SEATS>, CARRIER_KINDS> seatOffsetTable = {{
    {},
    {{
        {{{-41, 15}, {-44, 0}, {-19, -9}, {0, -15}, {28, -12}, {44, 6}, {33, 15}, {0, 20}}},
        {{{19, -9}, {44, 0}, {41, 15}, {0, 20}, {-33, 15}, {-44, 6}, {-28, -12}, {0, -15}}},
        {},
        {{{29, 9}, {0, 24}, {-29, 9}, {-45, -9}, {-31, -21}, {0, -18}, {31, -21}, {45, -9}}},
        {},
    }},
    {{
        {},
        {{{34, 15}, {0, 21}, {-34, 15}, {-47, 2}, {-33, -11}, {0, -17}, {33, -11}, {47, 2}}},
        {{{65, 27}, {0, 38}, {-64, 27}, {-97, 0}, {-64, -31}, {0, -40}, {64, -31}, {97, 0}}},
        {},
        {},
    }},
}};

bool validDir(int dir, const char* what)
{
    if (dir >= 0 && dir < 8)
        return true;
    logOnce("flight: %s direction %d outside 0-7", what, dir);
    return false;
}

// A task's image queued at its drawn position (x, y include the draw offset).
void queueTaskImage(const ACTION* t, int x, int y)
{
    int16_t ox = 0, oy = 0;
    getGraphicOffset(t->graphicNo, &ox, &oy);
    addDispBitmap(x - ox, y - oy, 10, t->graphicNo, 0, &t->attr);
}

}   // namespace

int carrierKind(int graphic)
{
    if (graphic >= 110782 && graphic <= 110787)
        return 1;
    if (graphic >= 110788 && graphic <= 110793)
        return 2;
    return 0;
}

SEAT_OFFSET seatOffset(int carrierGraphic, int seat, int dir)
{
    if (seat < 0 || seat >= FLIGHT_SEATS || !validDir(dir, "seat"))
        return {0, 0};
    // Graphic 110790 is kind 2, so its seat 2 in direction 0 gives (65, 27).
    return seatOffsetTable[carrierKind(carrierGraphic)][seat][dir];
}

int swoopAngle(int dir) { return validDir(dir, "carrier") ? swoopAngleTable[dir] : 0; }

int isWarping() { return procSubNo == FIELD_FLIGHT_START || procSubNo == FIELD_FLIGHT || procSubNo == FIELD_LANDING; }

void storeFlightParty(const FLIGHT_PARTY& party)
{
    flightGraphic = party.graphic;
    flightDir = party.dir;
    // Widened before multiplying, so a huge number of seconds is clamped instead of overflowing;
    // 10 seconds become 600 frames.
    int64_t frames = (int64_t)party.seconds * 60;
    flightTime = (int)std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX);
    flightMemberIds = party.memberIds;
    flightMemberGraphics = party.memberGraphics;
}

void saveFlightParty()
{
    ACTION* chain = findPartyChain(playerObjectId());
    FLIGHT_PARTY party{};
    // When there is no chain or it cannot be described, the flight globals keep their previous
    // values.
    if (chain && describeCarrierChain(chain, &party))
        storeFlightParty(party);
}

ACTION* createFlightTask()
{
    ACTION* t = GetAction(2, sizeof(FLIGHT_CHAIN));
    if (!t)
        return nullptr;
    t->func = runFlight;
    t->dispPrio = 10;
    t->flags = ACT_DISP_KIND255;
    t->action = 3;
    t->animNo = flightGraphic;
    t->dir = flightDir;
    t->x = t->y = FLIGHT_START_XY;
    auto* w = static_cast<FLIGHT_CHAIN*>(t->yobi);
    for (int seat = 0; seat < FLIGHT_SEATS; seat++) {
        w->memberIds[seat] = flightMemberIds[seat];
        // A skipped seat leaves its member untouched, and runFlight takes each non-null member for
        // a rider, so the work area has to start out zeroed.
        if (flightMemberIds[seat] == 0)
            continue;
        ACTION* m = GetAction(2, 0);
        if (!m)
            continue;
        m->animNo = flightMemberGraphics[seat];
        m->dir = flightDir;
        m->action = 3;
        // Riders have no work area, so the seat number travels in state, where runFlight reads it
        // to look up the offset.
        m->state = seat;
        m->flags = ACT_NO_SPRITE;
        w->members[seat] = m;
    }
    appendPartyChain(t);
    return t;
}

void startFlight()
{
    createFlightTask();
    fadeOutBgm();
}

void drawSkyScreen()
{
    particleState.windLevel6 = particleState.windLevel7 = 2;
    particleState.windSpeed = 6.0f;
    particleState.windDir = validDir(flightDir, "wind") ? flightWindTable[flightDir] : 0;
    updateWind();
    queueSkyTiles();
}

void runFlight(ACTION* t)
{
    auto* w = static_cast<FLIGHT_CHAIN*>(t->yobi);
    // The landing still counts as warping for isWarping, but it already ends this task.
    if (procSubNo != FIELD_FLIGHT_START && procSubNo != FIELD_FLIGHT) {
        // The scene is over: the carrier and its riders go with it.
        for (ACTION*& m : w->members)
            if (m) {
                deleteAction(m);
                m = nullptr;
            }
        // Undoes the appendPartyChain of createFlightTask before the task goes, so the chain list
        // keeps no pointer to it.
        unlinkPartyChain(t);
        deleteAction(t);
        return;
    }
    // At least 1, because the progress below divides by it.
    int64_t frames = flightTime > 0 ? flightTime : 1;
    // Progress in percent, which may run past 100 if the scene lasts longer than planned. With 300
    // frames, counter 150 gives p = 50 and d = 0, which puts the carrier at x 320, y 287.
    int p = (int)std::clamp<int64_t>((int64_t)w->counter * 100 / frames, -100000, 100000);
    float d = (float)p * 480.0f * 0.01f - 240.0f;
    float a = (float)swoopAngle(flightDir);
    stepAnimation(t, 100, 0, 0);
    t->x = (int)(d * getCos(a)) + 320;
    // The squared term bends the straight path: it is 0 at 40 percent and lifts the carrier by 53
    // pixels at the start and by 119 at 100 percent.
    t->y = (int)(-d * getSin(a)) - (int)((float)((p - 40) * (p - 40)) * 0.0333f) + 290;

    ACTION* order[FLIGHT_SEATS];
    int n = 0;
    for (ACTION* m : w->members) {
        if (!m)
            continue;
        stepAnimation(m, 100, 0, 0);
        SEAT_OFFSET s = seatOffset(flightGraphic, m->state, m->dir);
        m->x = t->x + t->frameOffX + s.x + m->offX;
        m->y = t->y + t->frameOffY + s.y + m->offY;
        order[n++] = m;
    }
    // The lowest on screen first, equal rows in seat order.
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && order[j - 1]->y < order[j]->y; j--)
            std::swap(order[j - 1], order[j]);
    for (int i = 0; i < n; i++)
        queueTaskImage(order[i], order[i]->x, order[i]->y);
    queueTaskImage(t, t->x + t->offX, t->y + t->offY);
    w->counter++;
}
