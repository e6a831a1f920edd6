// Codes 217-219: the jump of a rider onto or off its mount. While one runs
// the figure itself is not drawn; its rider overlay jumps, and on landing
// positions, names, gauges, flags and overlays change hands.
#include <initializer_list>

#include "battle/attached.h"
#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "battle/playback_seam.h"
#include "battle/ridepair.h"
#include "core/log.h"
#include "graphics/anim.h"
#include "graphics/graphicnumber.h"
#include "sound/sound.h"

namespace {

constexpr uint32_t JUMP_FLAGS = 0x14;   // on the overlay while it jumps
constexpr int OVERLAY_HELD = 1;         // the overlay does not follow the figure
constexpr float JUMP_SPEED = 8.0f;
constexpr int SNAP_DISTANCE = 4;
constexpr int JUMP_TOP = 15;    // frames up to the top of the arc
constexpr int JUMP_RISE = 16;   // no landing before this many frames
constexpr int SE_JUMP = 465, SE_LAND = 462, SE_GET_DOWN = 463, SE_DOWN = 457;

// Height over the ground: up and over, and down from the seat.
int arcHeight(int n) { return (n - JUMP_TOP) * (n - JUMP_TOP) - JUMP_TOP * JUMP_TOP; }
int getDownHeight(int n, int seatY) { return n * n / 5 + seatY; }

// The jump counter: frames since the first.
int jumpFrame(ACTION* pair) { return pairFrames(pair) - 1; }

void skipCode(ACTION* me, int code)
{
    logOnce("battle: riding code %d without its pair passed over", code);
    popActionArgs(me);
    nextActionCode(me);
}

void finishCode(ACTION* me)
{
    popActionArgs(me);
    nextActionCode(me);
}

void dropTask(ACTION*& t)
{
    if (t) {
        deleteAction(t);
        t = nullptr;
    }
}

void dropAttachments(ACTION* t)
{
    if (COMBATANT* c = combatantOf(t))
        for (ACTION** slot :
             {&c->statusMarkTask, &c->companionTask, &c->flatMarkTask, &c->effectTask, &c->secondSprite})
            dropTask(*slot);
}

// The figure's image is switched off until it steps its animation again.
void hideImage(ACTION* me) { me->graphicNo = -1; }

void placeAt(ACTION* t, float x, float y)
{
    posX(t) = x;
    posY(t) = y;
    t->x = (int)x + shakeX;
    t->y = (int)y + shakeY;
}

// The rider overlay set up for a jump: held by this code, showing the
// given figure's name and gauges, starting where `from` stands.
ACTION* startJumper(ACTION* me, COMBATANT* c, int graphic, const ACTION* shown, ACTION* from)
{
    int pose = getRidingSpriteNo(graphic);
    if (!c->riderSprite)
        c->riderSprite = createRiderOverlay(me, pose);
    else
        c->riderSprite->animNo = pose;
    ACTION* o = c->riderSprite;
    if (!o)
        return nullptr;
    o->state = OVERLAY_HELD;
    o->action = MOTION_SIT;
    copyGauges(o, shown);
    placeAt(o, posX(from), posY(from));
    o->flags |= JUMP_FLAGS;
    speedOf(o) = JUMP_SPEED;
    return o;
}

// The overlay turns toward the point it jumps to and shows its first image.
void aimJumper(ACTION* o, float x, float y)
{
    if (!o)
        return;
    turnToPoint(o, x, y, 1, 0);
    stepBattleAnimation(o, 0);
}

void endJumper(COMBATANT* c)
{
    if (ACTION* o = c->riderSprite) {
        o->state = 0;
        o->flags &= ~JUMP_FLAGS;
    }
    dropTask(c->riderSprite);
}

// The overlay drawn h pixels off its ground point.
void drawOff(ACTION* o, int h)
{
    o->x2 = (int)posX(o) + shakeX;
    groundY(o) = (int)posY(o) + shakeY;
    o->x = o->x2;
    o->y = groundY(o) + h;
}

// One frame of the overlay's jump toward a point; the height of the arc.
int jumpToward(ACTION* o, float x, float y, int n)
{
    int h = arcHeight(n);
    if (!o)
        return h;
    o->action = MOTION_SIT;
    if (distanceToPoint(o, x, y) > SNAP_DISTANCE) {
        stepForward(o);
    } else {
        posX(o) = x;
        posY(o) = y;
    }
    drawOff(o, h);
    stepBattleAnimation(o, 0);
    return h;
}

bool landed(ACTION* pair, int h, int seatY) { return jumpFrame(pair) > JUMP_RISE && h >= seatY; }

// Code 218: the figure jumps onto the pair's point.
void jumpOnto(ACTION* me, COMBATANT* c)
{
    ACTION* pair = ridingPairOf(me);
    if (!pair) {
        skipCode(me, CODE_JUMP_TO);
        return;
    }
    ACTION* o = c->riderSprite;
    float x = posX(pair) + (float)pairSeatX(pair), y = posY(pair);
    if (pairFrames(pair) == 0) {
        c->savedGraphic = me->animNo;
        o = startJumper(me, c, me->animNo, me, me);
        hideImage(me);
        faceFront(me);
        pairSeatX(pair) = me->frameOffX;
        x = posX(pair) + (float)pairSeatX(pair);
        aimJumper(o, x, y);
        playSe(SE_JUMP, o ? o->x : me->x);
        pairFrames(pair) = 1;
        return;
    }
    int h = jumpToward(o, x, y, jumpFrame(pair));
    pairFrames(pair) += 1;
    if (!landed(pair, h, me->frameOffY))
        return;
    endJumper(c);
    placeAt(me, posX(pair), posY(pair));
    me->animNo = c->savedGraphic;
    releaseRidingPair(me);
    playSe(SE_LAND, me->x);
    combat::step(me);
    finishCode(me);
}

// Landing of a mount into another position: the figures of the two old
// positions go and the player's position follows.
void moveInto(ACTION* me, COMBATANT* c, const COMBATANT_ARG& e, int to)
{
    bool own = false;
    for (int old : {e.value, e.value2}) {
        int k = toCombatantIndex(old);
        if (k < 0)
            continue;
        own = own || k == ownBattlePosition;
        if (pCombatant[k] && pCombatant[k] != me)
            deleteAction(pCombatant[k]);
        pCombatant[k] = nullptr;
    }
    if (c->position >= 0 && c->position < BATTLE_POSITIONS && pCombatant[c->position] == me)
        pCombatant[c->position] = nullptr;
    if (pCombatant[to] && pCombatant[to] != me)
        deleteAction(pCombatant[to]);
    pCombatant[to] = me;
    me->prio = (uint8_t)(to * 10 + 2);
    c->position = to;
    takeFormationPlace(c, to);
    placeAt(me, (float)c->homeX, (float)c->homeY);
    if (own)
        ownBattlePosition = to;
}

// Code 217: the rider jumps onto the mount (or a new rider takes the seat);
// the figure runs to the pair's point and takes over what the pair holds.
void mountUp(ACTION* me, COMBATANT* c)
{
    ACTION* pair = ridingPairOf(me);
    if (!pair) {
        skipCode(me, CODE_MOUNT);
        return;
    }
    RIDING_PAIR* p = pairData(pair);
    const COMBATANT_ARG e = combat::entry(c);
    ACTION* o = c->riderSprite;
    float x = posX(pair), y = posY(pair);
    if (pairFrames(pair) == 0) {
        ACTION* from = combatantAt(e.value);
        c->savedGraphic = me->animNo;
        o = startJumper(me, c, pair->animNo, p && p->rider ? p->rider : pair, from ? from : me);
        aimJumper(o, x, y);
        hideImage(me);
        dropAttachments(me);
        if (ACTION* other = combatantAt(e.value2); other != me)
            dropAttachments(other);
        faceFront(me);
        turnToPoint(me, x, y, 1, 0);
        speedOf(me) = JUMP_SPEED;
        playSe(SE_JUMP, me->x);
        pairFrames(pair) = 1;
        return;
    }
    if (distanceToPoint(me, x, y) > SNAP_DISTANCE) {
        me->action = MOTION_RUN;
        stepForward(me);
    } else {
        placeAt(me, x, y);
        faceFront(me);
        me->action = MOTION_STAND;
    }
    int h = jumpToward(o, x, y, jumpFrame(pair));
    pairFrames(pair) += 1;
    if (!landed(pair, h, me->frameOffY))
        return;
    endJumper(c);
    copyGauges(me, pair);
    if (p)
        c->statusFlags = p->flags;
    c->sideFlags = 0;
    placeAt(me, x, y);
    if (p && p->secondGraphic > 0)
        setSecondSprite(me, p->secondGraphic);
    if (int to = toCombatantIndex(e.target); to >= 0 && to != c->position)
        moveInto(me, c, e, to);
    refreshStatusEffects(me);
    setVariantMarks(me, variantMarksOf(c->statusFlags));
    faceFront(me);
    if (combatantAt(c->position) == me)
        setKnownFlag(c->position);
    releaseRidingPair(me);
    playSe(SE_LAND, me->x);
    combat::step(me);
    finishCode(me);
}

// One of the pair takes its place in the table (a figure there goes) and
// plays again where the riding figure stands.
void enterTable(ACTION* t, int position, ACTION* me)
{
    if (pCombatant[position] && pCombatant[position] != me && pCombatant[position] != t)
        deleteAction(pCombatant[position]);
    pCombatant[position] = t;
    t->func = runCombatant;
    t->flags &= ~(uint32_t)ACT_NO_SPRITE;
    placeAt(t, posX(me), posY(me));
    faceFront(t);
    setKnownFlag(position);
}

// Code 219: the mount steps out at its position, the rider slides down
// from the seat and takes its own; the riding figure goes.
void getDown(ACTION* me, COMBATANT* c)
{
    ACTION* pair = ridingPairOf(me);
    RIDING_PAIR* p = pairData(pair);
    const COMBATANT_ARG e = combat::entry(c);
    int riderAt = toCombatantIndex(e.value), mountAt = toCombatantIndex(e.value2);
    if (!p || !p->rider || riderAt < 0) {
        skipCode(me, CODE_DISMOUNT);
        return;
    }
    ACTION* o = c->riderSprite;
    if (pairFrames(pair) == 0) {
        if (p->mount && mountAt >= 0) {
            enterTable(p->mount, mountAt, me);
            p->mount->state = CODE_STAND;
            p->mount = nullptr;
        }
        hideImage(me);
        dropAttachments(me);
        if (!o)
            o = startJumper(me, c, p->rider->animNo, p->rider, me);
        else
            o->state = OVERLAY_HELD;
        if (ACTION* m = mountAt >= 0 ? pCombatant[mountAt] : nullptr; o && m)
            o->dir = m->dir;
        playSe(SE_GET_DOWN, o ? o->x : me->x);
        pairFrames(pair) = 1;
    }
    ACTION* mount = mountAt >= 0 ? pCombatant[mountAt] : nullptr;
    me->action = MOTION_RUN;
    int h = getDownHeight(jumpFrame(pair), mount ? mount->frameOffY : 0);
    if (o) {
        o->action = MOTION_DAMAGE;
        o->flags |= JUMP_FLAGS;
        ACTION* ground = mount ? mount : me;
        posX(o) = posX(ground);
        posY(o) = posY(ground);
        drawOff(o, h);
        stepBattleAnimation(o, 0);
    }
    pairFrames(pair) += 1;
    if (h < 0)
        return;
    ACTION* rider = p->rider;
    p->rider = nullptr;
    enterTable(rider, riderAt, me);
    if (p->secondGraphic > 0)
        setSecondSprite(rider, p->secondGraphic);
    combat::step(rider);
    startActionCodes(rider);
    endJumper(c);
    releaseRidingPair(me);
    refreshStatusEffects(rider);
    if (mount && mount != rider)
        refreshStatusEffects(mount);
    playSe(SE_DOWN, rider->x);
    if (mount && mount != rider)
        startActionCodes(mount);
    if (c->position >= 0 && c->position < BATTLE_POSITIONS && pCombatant[c->position] == me)
        pCombatant[c->position] = nullptr;
    deleteAction(me);
}

}   // namespace

int isRidingPairFallen(ACTION* combatant)
{
    RIDING_PAIR* p = pairData(ridingPairOf(combatant));
    if (!p)
        return 0;
    for (ACTION* t : {p->rider, p->mount})
        if (COMBATANT* c = combatantOf(t); c && (c->statusFlags & CST_FALLEN))
            return 1;
    return 0;
}

namespace combat {

void ridingCode(ACTION* me, COMBATANT* c, int code)
{
    switch (code) {
    case CODE_MOUNT: mountUp(me, c); break;
    case CODE_JUMP_TO: jumpOnto(me, c); break;
    case CODE_DISMOUNT: getDown(me, c); break;
    default: nextActionCode(me); break;
    }
}

}   // namespace combat
