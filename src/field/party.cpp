/*
 * Runs carriers that hold up to five riders, in two sequences started by applyCarrierAction. In
 * one, riders jump onto a carrier, which takes off and spirals away; in the other, a carrier
 * swoops past a map point and the riders jump off. Each chain is a task with a PARTY_CHAIN work
 * area, linked into the list at partyChainTop. Its run function works out the carrier's place,
 * creates and updates the member sprites, and then queues carrier and members for drawing. Riders
 * are marked carried while member sprites stand in for them.
 */
#include "field/party.h"

#include <algorithm>
#include <array>

#include "core/action.h"
#include "core/chardata.h"
#include "core/log.h"
#include "core/mapview.h"
#include "core/mathutil.h"
#include "core/records.h"
#include "core/tokens.h"
#include "field/chara.h"
#include "field/flight.h"
#include "field/hooks.h"
#include "field/map.h"
#include "field/mapdraw.h"
#include "field/objects.h"
#include "field/player.h"
#include "graphics/anim.h"
#include "graphics/graphicnumber.h"
#include "sound/sound.h"
#include "ui/window.h"

namespace {

// Also the frame at which a jump peaks. The arcs below use (n - 15) squared - 225, where 225 is 15
// squared, and the jump down fades its side offset over 30, twice this value. All of these must
// change together.
constexpr int GLIDE_FRAMES = 15;
constexpr int TAKE_OFF_FRAMES = 10;
constexpr int SPIRAL_GONE_FRAMES = 300;
constexpr int SWOOP_LAND_FRAME = 50;
constexpr int OFF_LEFT = -300, OFF_RIGHT = 940, OFF_TOP = -300, OFF_BOTTOM = 780;
constexpr int SE_BOARD = 465, SE_SEATED = 462, SE_JUMP = 463, SE_LANDED = 457;
constexpr int ACTION_TAKE_OFF = 2;
constexpr int ACTION_JUMP = 11;
constexpr int BOARD_CLOSE_GROUPS = 3;

// Record fields of a carrier action.
enum CarrierField { CF_SIX = 6, CF_SEVEN = 7, CF_RIDER_FIRST = 8 };

// The spiral's start angle by the carrier's direction.
constexpr std::array<int16_t, 8> carrierAngleTable = {45, 0, 315, 270, 225, 180, 135, 90};

// Each direction step is 45 degrees clockwise from 45, so direction 3 gives 270. A direction
// outside the table is logged and treated as angle 0 instead of being read out of bounds.
int carrierAngle(int dir)
{
    if (dir >= 0 && dir < 8)
        return carrierAngleTable[dir];
    logOnce("party chain: direction %d outside 0-7", dir);
    return 0;
}

// Null for an empty seat, and possibly for a rider whose task does not exist yet, so callers test
// the result and try again on a later frame.
ACTION* riderTask(int id)
{
    if (id <= 0)
        return nullptr;
    if (id == playerObjectId())
        return pPlayerChara;
    return getObjectTask(id);
}

void screenFromMap(ACTION* t)
{
    float sx, sy;
    mapToScreen(t->mx, t->my, &sx, &sy);
    // The cast truncates toward zero, so half a pixel is added away from zero first: 10.6 becomes
    // 11 and -10.6 becomes -11.
    t->x = (int)(sx + (sx < 0 ? -0.5f : 0.5f));
    t->y = (int)(sy + (sy < 0 ? -0.5f : 0.5f));
}

// The anchor on the map goes into x and y, while x2 and y2 hold the place where the carrier is
// drawn, which leaves the anchor as it flies. The caller still has to fill in the rider ids with
// copyRiders.
ACTION* newChain(int graphic, int gridX, int gridY, int dir, ActionFunc proc, int16_t phase)
{
    ACTION* t = GetAction(CHAIN_TASK_PRIO, sizeof(PARTY_CHAIN));
    if (!t)
        return nullptr;
    t->func = proc;
    t->dispPrio = CHAIN_DISP_PRIO;
    t->flags = ACT_DISP_KIND255;
    t->animNo = graphic;
    t->dir = dir;
    t->gx = t->destGx = gridX;
    t->gy = t->destGy = gridY;
    t->mx = (float)(CELL_UNITS * gridX);
    t->my = (float)(CELL_UNITS * gridY);
    screenFromMap(t);
    t->x2 = t->x;
    t->y2 = t->y;
    chainPhase(t) = phase;
    // Kept apart from dir because the spiral changes dir on each step and needs the starting
    // direction to compute it.
    chainSavedDir(t) = (int16_t)dir;
    chainActionOverride(t) = -1;
    chainDrawIndex(t) = -1;
    appendPartyChain(t);
    return t;
}

// A member gets no function of its own: the chain's run function animates, places and draws it. It
// starts from the rider's look and position, and the update functions later switch it to the
// riding graphic.
ACTION* newMember(ACTION* chain, int seat, ACTION* rider, int32_t phase)
{
    ACTION* m = GetAction(CHAIN_MEMBER_PRIO, 0);
    if (!m)
        return nullptr;
    m->flags = ACT_NO_SPRITE;
    m->dispPrio = CHAIN_DISP_PRIO;
    m->animNo = rider->animNo;
    m->dir = rider->dir;
    m->action = 0;
    m->x = m->x2 = rider->x;
    m->y = m->y2 = rider->y;
    m->link = chain;
    memberSeat(m) = seat;
    memberPhase(m) = phase;
    memberCount(m) = 0;
    return m;
}

// The order matters: unlinking reads the next pointer in the chain's work area, and the member
// pointers live there too, so the chain's own task is deleted last. Callers must not touch the
// chain or its work area afterwards.
void deleteChain(ACTION* chain)
{
    unlinkPartyChain(chain);
    if (PARTY_CHAIN* w = chainWork(chain))
        for (ACTION*& m : w->members) {
            deleteAction(m);
            m = nullptr;
        }
    deleteAction(chain);
}

// The riders hidden while the carrier holds them.
// A rider that has no task yet is marked on its entry all the same.
void markCarried(int id, bool on)
{
    int i = findObject(id);
    if (i < 0)
        return;
    FIELD_OBJECT& o = fieldObject[i];
    o.state = (uint16_t)(on ? o.state | OBJSTATE_CARRIED : o.state & ~OBJSTATE_CARRIED);
}

void hideRider(int id)
{
    if (id == playerObjectId())
        setPlayerCarried();
    else
        markCarried(id, true);
}

void showRider(int id)
{
    if (id == playerObjectId())
        clearPlayerCarried();
    else
        markCarried(id, false);
}

// Ids of 0 or less are all stored as 0, the mark of an empty seat.
void copyRiders(ACTION* chain, const int (&ids)[CHAIN_SEATS])
{
    PARTY_CHAIN* w = chainWork(chain);
    for (int s = 0; s < CHAIN_SEATS; s++)
        w->memberIds[s] = ids[s] > 0 ? ids[s] : 0;
}

// The five ids are fields 8 to 12 of the record, one per seat in order.
void readRiders(const char* record, int (&ids)[CHAIN_SEATS])
{
    for (int s = 0; s < CHAIN_SEATS; s++)
        ids[s] = getIntegerToken(record, '|', CF_RIDER_FIRST + s);
}

// Returns 1 even when the order is dropped, because the code was still recognised. The riders are
// hidden only once the chain exists, so a failed creation leaves them visible.
int pickUp(ACTION* carrierTask, const char* record)
{
    int seconds = getIntegerToken(record, '|', CF_SEVEN);
    int ids[CHAIN_SEATS];
    readRiders(record, ids);
    if (carrierTask->dir < 0 || carrierTask->dir > 7) {
        logOnce("CA 81: carrier direction %d; dropped", carrierTask->dir);
        return 1;
    }
    ACTION* chain =
        createCarrierChain(carrierTask->animNo, carrierTask->gx, carrierTask->gy, carrierTask->dir, seconds);
    if (!chain)
        return 1;
    copyRiders(chain, ids);
    for (int id : ids) {
        if (id <= 0)
            continue;
        if (id == playerObjectId()) {
            closeWindowGroup(BOARD_CLOSE_GROUPS);
            if (fieldHooks.boardCarrierHook)
                fieldHooks.boardCarrierHook();
            setPlayerCarried();
            setRebirthOff();
        } else {
            hideRider(id);
        }
    }
    // Cleared only now, after the chain has taken over the graphic. On the early returns above,
    // the carrier keeps its own.
    carrierTask->animNo = 0;
    return 1;
}

// The riders are hidden from the start of the approach, and each one is shown again by
// updateSpriteMember when its jump ends.
int swoop(int gridX, int gridY, const char* record)
{
    int graphic = getIntegerToken(record, '|', CF_SIX);
    int dir = getIntegerToken(record, '|', CF_SEVEN);
    if (dir < 0 || dir > 7) {
        logOnce("CA 82: carrier direction %d; dropped", dir);
        return 1;
    }
    int ids[CHAIN_SEATS];
    readRiders(record, ids);
    ACTION* chain = createCarrierSprite(graphic, gridX, gridY, dir);
    if (!chain)
        return 1;
    copyRiders(chain, ids);
    for (int id : ids)
        if (id > 0)
            hideRider(id);
    return 1;
}

// Members sorted by draw y, the lowest on screen first, under the record.
void chainMembers(ACTION* chain, int record)
{
    PARTY_CHAIN* w = chainWork(chain);
    std::array<ACTION*, CHAIN_SEATS> order{};
    int n = 0;
    for (ACTION* m : w->members)
        if (m && !(memberPhase(m) == MEMBER_LANDED))
            order[n++] = m;
    // Stable, so members at the same height keep their seat order and do not swap from frame to
    // frame.
    std::stable_sort(order.begin(), order.begin() + n, [](const ACTION* a, const ACTION* b) { return a->y2 > b->y2; });
    for (int i = 0; i < n; i++)
        addMapDrawExtra(record, 1, order[i]->graphicNo, order[i]->x2, order[i]->y2, &order[i]->attr);
}

int addCarrier(ACTION* chain, int drawX, int drawY)
{
    int idx = addMapDraw(chain->graphicNo, chain->mx, chain->my, drawX + getAnimationOffset(chain, 0),
                         drawY + getAnimationOffset(chain, 1), 1, &chain->attr);
    // The index belongs to the record just added for this frame. The members are attached to that
    // record, so the carrier has to be added before chainMembers runs.
    chainDrawIndex(chain) = idx;
    return idx;
}

// The member's drawn place: base + offsets + glide + seat + frame offset.
void placeMember(ACTION* chain, ACTION* m, int baseX, int baseY, int offX, int offY, int glideX, int glideY)
{
    SEAT_OFFSET s = seatOffset(chain->animNo, memberSeat(m), m->dir);
    m->x2 = baseX + offX + glideX + s.x + getAnimationOffset(m, 0);
    m->y2 = baseY + offY + glideY + s.y + getAnimationOffset(m, 1);
    m->x = m->x2;
    m->y = m->y2;
}

}   // namespace

// These return references into ACTION, so assigning through them changes the task itself.
int16_t& chainPhase(ACTION* chain) { return charaSpecialMotion(chain); }
int16_t& chainSavedDir(ACTION* chain) { return charaSavedDir(chain); }
int32_t& chainSeconds(ACTION* chain) { return chain->work[0]; }
int32_t& chainActionOverride(ACTION* chain) { return chain->work[1]; }
int32_t& chainDrawIndex(ACTION* chain) { return chain->work3; }
int32_t& memberSeat(ACTION* member) { return member->state; }
// A member uses work[0] and work[1] for its phase and count, where a chain keeps its seconds and
// action override. Passing the wrong kind of task compiles but overwrites the other meaning.
int32_t& memberPhase(ACTION* member) { return member->work[0]; }
int32_t& memberCount(ACTION* member) { return member->work[1]; }

PARTY_CHAIN* chainWork(ACTION* chain) { return chain ? static_cast<PARTY_CHAIN*>(chain->yobi) : nullptr; }

// The riding-form range is tested first and wins over the mounted ranges if they overlap. Anything
// outside them all stands.
int ridingAction(int graphic)
{
    if (graphic >= RIDING_FORM_FIRST && graphic <= RIDING_FORM_LAST)
        return ACTION_RUN;
    if ((graphic >= 100000 && graphic <= 100999) || (graphic >= 105000 && graphic <= 106800) ||
        (graphic >= OWN_PALETTE_FIRST && graphic <= OWN_PALETTE_LAST))
        return ACTION_MOUNTED;
    return ACTION_STAND;
}

int applyCarrierAction(int id, int gridX, int gridY, int, int code, const char* record)
{
    if (code != CARRIER_PICK_UP && code != CARRIER_SWOOP)
        return 0;
    if (!record || !riderTask(id))
        return 1;
    if (code == CARRIER_SWOOP)
        return swoop(gridX, gridY, record);
    int carrierId = getIntegerToken(record, '|', CF_SIX);
    ACTION* carrier = carrierId > 0 ? getObjectTask(carrierId) : nullptr;
    return carrier ? pickUp(carrier, record) : 1;
}

ACTION* createCarrierChain(int graphic, int gridX, int gridY, int dir, int seconds)
{
    ACTION* t = newChain(graphic, gridX, gridY, dir, runCarrierChain, CHAIN_GATHER);
    if (t)
        chainSeconds(t) = seconds;
    return t;
}

ACTION* createCarrierSprite(int graphic, int gridX, int gridY, int dir)
{
    return newChain(graphic, gridX, gridY, dir, runCarrierSprite, CHAIN_RIDE_IN);
}

// The counter has three uses: it counts up while gathering, stays at -1 during the take-off
// animation, then counts spiral frames. The phase remains CHAIN_TAKE_OFF for both of the last two,
// and the counter's sign tells them apart.
void runCarrierChain(ACTION* t)
{
    PARTY_CHAIN* w = chainWork(t);
    int& c = w->counter;
    screenFromMap(t);
    chainActionOverride(t) = -1;
    int drawX = t->x, drawY = t->y;
    if (chainPhase(t) == CHAIN_GATHER) {
        stepAnimation(t, 100, 0, 0);
    } else if (c < 0) {
        t->action = ACTION_TAKE_OFF;
        chainActionOverride(t) = ACTION_STAND;
        int r = stepAnimation(t, 100, 1, 0);
        // Either sign of the animation's end starts the spiral. The counter becomes 0 here and 1
        // at the end of this step, so the first spiral frame uses 1.
        if (r == 1 || t->animLoop)
            c = 0;
    } else {
        t->action = ACTION_RUN;
        chainActionOverride(t) = ACTION_RUN;
        int saved = chainSavedDir(t);
        // A full circle takes 120 frames at 3 degrees each, so the direction drops by one every 15
        // frames; the 8 moves the change to about mid-step. With saved direction 1 and counter 52,
        // 60 / 15 is 4, giving -3, which wraps to 5.
        int d = saved - ((c + 8) % 120) / 15;
        t->dir = d < 0 ? d + 8 : d;
        float a = (float)(carrierAngle(saved) + 3 * c);
        // The circle widens as the carrier climbs. At counter 100 it swings up to 175 pixels
        // sideways and 60 vertically, around a centre 140 pixels above the anchor.
        drawX = t->x + (int)(1.75f * (float)c * getCos(a));
        drawY = t->y - (int)(1.4f * (float)c) - (int)(0.6f * (float)c * getSin(a));
        stepAnimation(t, 100, 0, 0);
        // While the player is a rider of any listed chain, no spiral is removed here, however far
        // out it is.
        if (!findPartyChain(playerObjectId()) && c > SPIRAL_GONE_FRAMES && (drawX < OFF_LEFT || drawX > OFF_RIGHT)) {
            deleteChain(t);
            return;
        }
    }
    t->x2 = drawX;
    t->y2 = drawY;
    int record = addCarrier(t, drawX, drawY);

    if (chainPhase(t) == CHAIN_GATHER) {
        int ready = 0;
        for (int s = 0; s < CHAIN_SEATS; s++) {
            int id = w->memberIds[s];
            // A rider whose task does not exist yet gets no member, so its seat is not ready and
            // the carrier waits. The check is repeated on each gathering frame.
            if (id > 0 && !w->members[s])
                if (ACTION* rider = riderTask(id))
                    w->members[s] = newMember(t, s, rider, MEMBER_BOARDING);
            if (id <= 0 || (w->members[s] && memberPhase(w->members[s]) == MEMBER_ABOARD))
                ready++;
        }
        if (c > TAKE_OFF_FRAMES && ready == CHAIN_SEATS) {
            chainPhase(t) = CHAIN_TAKE_OFF;
            c = -1;
        }
    }
    for (ACTION* m : w->members)
        if (m)
            updateChainMember(t, m);
    chainMembers(t, record);
    // The guard holds the counter at -1 until the take-off animation ends.
    if (c >= 0)
        c++;
}

void updateChainMember(ACTION* t, ACTION* m)
{
    PARTY_CHAIN* w = chainWork(t);
    int& n = memberCount(m);
    int ax = t->frameOffX, ay = t->frameOffY;
    int offX = ax, offY = ay;
    int seat = memberSeat(m);
    if (memberPhase(m) == MEMBER_BOARDING) {
        offX = n < GLIDE_FRAMES ? n * ax / GLIDE_FRAMES : ax;
        // The height is 0 at frame 0, -225 at frame 15 and 0 again at frame 30. On the way down it
        // stops at the carrier's offset: with ay -60, frame 27 gives -81 and frame 28 gives -56,
        // so the rider is seated at frame 28.
        offY = (n - GLIDE_FRAMES) * (n - GLIDE_FRAMES) - 225;
        if (n > GLIDE_FRAMES && offY > ay)
            offY = ay;
        m->action = ACTION_JUMP;
        if (n == 0)
            playSe(SE_BOARD, t->x);
        if (n > GLIDE_FRAMES && offY >= ay) {
            memberPhase(m) = MEMBER_ABOARD;
            n = 0;
            m->action = ridingAction(m->animNo);
            playSe(SE_SEATED, t->x);
        }
    } else {
        m->action = ridingAction(m->animNo);
    }
    // Applied after the phase's own choice so that it wins: riders stand during the take-off and
    // run during the spiral.
    if (chainActionOverride(t) >= 0)
        m->action = chainActionOverride(t);
    int id = seat >= 0 && seat < CHAIN_SEATS ? w->memberIds[seat] : 0;
    if (id > 0) {
        int glideX = 0, glideY = 0;
        ACTION* rider = riderTask(id);
        if (memberPhase(m) == MEMBER_BOARDING && n < GLIDE_FRAMES && rider) {
            // The full distance to the rider at frame 0, shrinking to nothing at frame 15, so the
            // sprite leaves from where the rider stands and ends over the carrier.
            glideX = (rider->x - t->x2) * (GLIDE_FRAMES - n) / GLIDE_FRAMES;
            glideY = (rider->y - t->y2) * (GLIDE_FRAMES - n) / GLIDE_FRAMES;
        }
        if (rider)
            m->animNo = getRidingSpriteNo(rider->animNo);
        // Direction and graphic are set before the animation step and placeMember, since the seat
        // offset depends on the direction.
        m->dir = t->dir;
        stepAnimation(m, 100, 0, 0);
        placeMember(t, m, t->x2, t->y2, offX, offY, glideX, glideY);
    }
    n++;
}

// The counter runs on through every phase, so the carrier never stops: it passes the anchor at
// frame 50 and flies on while the riders jump.
void runCarrierSprite(ACTION* t)
{
    PARTY_CHAIN* w = chainWork(t);
    int& c = w->counter;
    screenFromMap(t);
    if (chainPhase(t) == CHAIN_RIDE_IN && c > SWOOP_LAND_FRAME) {
        chainPhase(t) = CHAIN_LAND;
        for (ACTION* m : w->members)
            if (m) {
                memberPhase(m) = MEMBER_JUMPING;
                memberCount(m) = 0;
            }
    }
    float a = (float)swoopAngle(t->dir);
    // At counter 0 the carrier is 500 pixels before the anchor along its path and 83 pixels higher
    // (2500 / 30). Both reach zero at 50, then grow again on the far side.
    int drawX = t->x + (int)((float)((c - SWOOP_LAND_FRAME) * 10) * getCos(a));
    int drawY = t->y + (int)((float)((SWOOP_LAND_FRAME - c) * 10) * getSin(a)) -
                (c - SWOOP_LAND_FRAME) * (c - SWOOP_LAND_FRAME) / 30;
    t->x2 = drawX;
    t->y2 = drawY;
    if (chainPhase(t) == CHAIN_LAND) {
        bool done = true;
        // Empty seats do not hold the carrier back. Members are updated further down, so the last
        // landing is noticed on the next frame.
        for (ACTION* m : w->members)
            if (m && memberPhase(m) != MEMBER_LANDED)
                done = false;
        if (done)
            chainPhase(t) = CHAIN_FLY_AWAY;
    }
    if (chainPhase(t) == CHAIN_FLY_AWAY &&
        (drawX < OFF_LEFT || drawX > OFF_RIGHT || drawY < OFF_TOP || drawY > OFF_BOTTOM)) {
        deleteChain(t);
        return;
    }
    stepAnimation(t, 100, 0, 0);
    int record = addCarrier(t, drawX, drawY);
    for (int s = 0; s < CHAIN_SEATS; s++) {
        int id = w->memberIds[s];
        if (id > 0 && !w->members[s])
            if (ACTION* rider = riderTask(id))
                w->members[s] = newMember(t, s, rider, MEMBER_RIDING_IN);
    }
    for (ACTION* m : w->members)
        if (m)
            updateSpriteMember(t, m);
    chainMembers(t, record);
    c++;
}

void updateSpriteMember(ACTION* t, ACTION* m)
{
    PARTY_CHAIN* w = chainWork(t);
    int& n = memberCount(m);
    int ax = t->frameOffX, ay = t->frameOffY;
    int offX = ax, offY = ay;
    int baseX = t->x2, baseY = t->y2;
    int seat = memberSeat(m);
    int id = seat >= 0 && seat < CHAIN_SEATS ? w->memberIds[seat] : 0;
    ACTION* rider = riderTask(id);
    if (memberPhase(m) == MEMBER_LANDED)
        return;
    if (memberPhase(m) == MEMBER_RIDING_IN) {
        m->action = ridingAction(m->animNo);
    } else {
        // The jump is measured from the fixed anchor, not from the carrier, which is already
        // flying on.
        baseX = t->x;
        baseY = t->y;
        int before = n;
        if (n == 0) {
            // Skips the part of the arc below the seat so that the jump starts near seat height.
            // With ay -60, frames 0 to 2 give 0, -29 and -56, and the loop stops at frame 3 with
            // -81. The count is then past 0, so the sound plays once.
            while ((n - GLIDE_FRAMES) * (n - GLIDE_FRAMES) - 225 > ay && n + 1 < GLIDE_FRAMES)
                n++;
            playSe(SE_JUMP, t->x);
        }
        offX = ax - ax * before / 30;
        offY = (n - GLIDE_FRAMES) * (n - GLIDE_FRAMES) - 225;
        if (n > GLIDE_FRAMES && offY >= 0)
            offY = 0;
        m->action = ACTION_JUMP;
        if (n > GLIDE_FRAMES && offY >= 0) {
            memberPhase(m) = MEMBER_LANDED;
            m->action = ACTION_STAND;
            playSe(SE_LANDED, t->x);
            // The rider's own sprite takes over here. The landed member is neither placed nor
            // drawn again, but it stays in its seat until the chain is deleted.
            if (id > 0)
                showRider(id);
            return;
        }
    }
    if (id > 0) {
        int glideX = 0, glideY = 0;
        if (memberPhase(m) == MEMBER_JUMPING && rider) {
            int k = std::min(n, GLIDE_FRAMES);
            glideX = (rider->x - baseX) * k / GLIDE_FRAMES;
            glideY = (rider->y - baseY) * k / GLIDE_FRAMES;
        }
        if (rider)
            m->animNo = getRidingSpriteNo(rider->animNo);
        m->dir = memberPhase(m) == MEMBER_JUMPING && rider ? rider->dir : t->dir;
        stepAnimation(m, 100, 0, 0);
        placeMember(t, m, baseX, baseY, offX, offY, glideX, glideY);
    }
    // The count stands still during the approach and advances only in the jump.
    if (memberPhase(m) == MEMBER_JUMPING)
        n++;
}

// Walks the links by address, so an empty list and the tail need no separate cases. New chains go
// last, which makes findPartyChain return the oldest match.
void appendPartyChain(ACTION* chain)
{
    PARTY_CHAIN* w = chainWork(chain);
    if (!w)
        return;
    w->next = nullptr;
    ACTION** link = &partyChainTop;
    while (*link) {
        if (*link == chain)
            return;
        link = &chainWork(*link)->next;
    }
    *link = chain;
}

void unlinkPartyChain(ACTION* chain)
{
    for (ACTION** link = &partyChainTop; *link; link = &chainWork(*link)->next)
        if (*link == chain) {
            *link = chainWork(chain)->next;
            chainWork(chain)->next = nullptr;
            return;
        }
}

ACTION* findPartyChain(int objectId)
{
    if (objectId <= 0)
        return nullptr;
    for (ACTION* c = partyChainTop; c; c = chainWork(c)->next)
        for (int id : chainWork(c)->memberIds)
            if (id == objectId)
                return c;
    return nullptr;
}

void clearPartyChains() { partyChainTop = nullptr; }

void deletePartyChains()
{
    // deleteChain unlinks the head each time, which is what moves this loop forward.
    while (partyChainTop)
        deleteChain(partyChainTop);
}

int describeCarrierChain(ACTION* chain, FLIGHT_PARTY* out)
{
    PARTY_CHAIN* w = chainWork(chain);
    if (!w || !out)
        return 0;
    out->graphic = chain->animNo;
    // The saved direction is reported because dir turns with the spiral.
    out->dir = chainSavedDir(chain);
    out->seconds = chainSeconds(chain);
    for (int s = 0; s < CHAIN_SEATS; s++) {
        out->memberIds[s] = w->memberIds[s];
        // The member's current graphic, normally the riding one, or 0 for a seat that has no
        // sprite yet.
        out->memberGraphics[s] = w->members[s] ? w->members[s]->animNo : 0;
    }
    return 1;
}
