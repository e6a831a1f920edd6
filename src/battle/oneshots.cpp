/*
 * Creates and steps the short-lived tasks of a battle: sparks, followers bound to an owner, and
 * the shots that figures launch. A launch moves the hit entry out of the shooter's queues into a
 * carrier, a combatant task that flies and runs its own code queue. Projectiles and missiles also
 * get a linked sprite at mid-height, which takes its layer, its pauses and its end from the
 * carrier but flies by its own steps. Tasks that depend on another one look it up in the task list
 * before they read it, since the pointer can outlive the task.
 */
#include "battle/oneshots.h"

#include <algorithm>
#include <cmath>

#include "battle/attached.h"
#include "battle/combatant.h"
#include "battle/combatant_codes.h"
#include "battle/combatant_links.h"
#include "battle/numbers.h"
#include "battle/playback_seam.h"
#include "core/action.h"
#include "core/log.h"
#include "core/mathutil.h"
#include "graphics/anim.h"
#include "graphics/display.h"
#include "graphics/spritesurf.h"
#include "sound/sound.h"

namespace {

constexpr uint8_t ONESHOT_PRIO = 2;
constexpr uint8_t SPARK_LAYER = 204;
constexpr uint8_t FOLLOWER_LAYER = 9;
constexpr uint8_t PROJECTILE_LAYER = 203;
constexpr uint8_t BOOMERANG_LAYER = 205;
constexpr uint32_t FOLLOWER_FLAGS = ACT_SLOW | ACT_DEPTH_SORT;
// launchProjectile uses these flags for a carrier without a picture of its own, while
// launchMissile takes FOLLOWER_FLAGS because its carrier has a graphic.
constexpr uint32_t CARRIER_FLAGS = ACT_SLOW | ACT_DEPTH_SORT | ACT_NO_SPRITE;
constexpr uint8_t BASE_PALETTE = 4;
constexpr float FLIGHT_SPEED = 10.0f;
constexpr int VOLLEY_SHOT = 110016;
constexpr int BOOMERANG_GRAPHIC = 103000;
constexpr int AIM_SHIFT = 100;

// Result flags that show marks on the hit figures.
enum HitMarkFlag : uint32_t {
    MARK_LABEL_A = 0x200000,
    MARK_LABEL_B = 0x400000,
    MARK_LABEL_B_AGAIN = 0x1000000,
    MARK_LABEL_C = 0x2000000,
};
constexpr int LABEL_MOUNTED = 22328;
constexpr int LABEL_A = 22329;
constexpr int LABEL_B = 22330;
constexpr int MOUNT_SOUND = 214;

// Work area of runAttachedFollower. The owner is borrowed and may be gone by the next step, so it
// has to be looked up before it is read.
struct FOLLOWER {
    ACTION* owner;
    int32_t dx, dy;
};

// The cast cuts toward zero: 12.9 gives 12 and -0.5 gives 0.
int screenOf(float v) { return (int)v; }

// Float y of the middle of a figure's current image.
float midHeight(ACTION* t)
{
    // The sizes stay 0 when the image cannot be loaded, and the result is then just y plus offY.
    // With y 300, offY -80 and a height of 101 it is 300 - 80 + 50 = 270.
    int w = 0, h = 0;
    currentImageSize(t, &w, &h);
    return posY(t) + (float)t->offY + (float)(h / 2);
}

int halfWidth(ACTION* t)
{
    int w = 0, h = 0;
    currentImageSize(t, &w, &h);
    return w / 2;
}

ACTION* newSpark(int x, int y, int graphic, int direction, uint32_t halfFlag)
{
    // Under Direct3D the spark takes the half alpha flag; otherwise the caller's frame flag stands
    // in for it.
    ACTION* t = newBattleSprite((float)x, (float)y, graphic, SPARK_LAYER,
                                ACT_SLOW | (isDirect3DActive() ? (uint32_t)ACT_HALF_ALPHA : halfFlag), runScreenFlash);
    if (!t)
        return nullptr;
    t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
    t->dir = direction;
    return t;
}

// The entry and, with its flag, its three-graphics block move from the
// shooter's queue into the carrier's.
void takeEntry(ACTION* shooter, ACTION* carrier, const COMBATANT_ARG& e)
{
    pushActionArgs4(carrier, e.target, e.flags, e.value, e.value2);
    // Entries and graphics blocks sit in separate queues that match by order alone. The block has
    // to be taken exactly when its entry has the flag, or the next flagged entry would get the
    // wrong graphics.
    if ((uint32_t)e.flags & HIT_TRIPLE) {
        int t = 0, g1 = 0, g2 = 0, g3 = 0;
        popGraphicTriple(shooter, &t, &g1, &g2, &g3);
        pushGraphicTriple(carrier, t, e.flags, g1, g2, g3);
    }
}

// A flying combatant task of the shooter. Its code queue holds its flight
// code and, behind it, the code a hit's "next" on it leads to.
ACTION* newCarrier(ACTION* shooter, uint32_t flags, uint8_t layer, int flightCode, int afterCode)
{
    // The work area must be a full COMBATANT, because runCombatant and the launch code reach it
    // through combatantOf.
    ACTION* t = newBattleSprite(posX(shooter), posY(shooter), 0, layer, flags, runCombatant, sizeof(COMBATANT));
    if (!t)
        return nullptr;
    COMBATANT* c = combatantOf(t);
    COMBATANT* sc = combatantOf(shooter);
    c->position = sc->position;
    c->actionKind = sc->actionKind;
    c->attackForm = sc->attackForm;
    c->codes[0] = flightCode;
    c->codes[1] = afterCode;
    c->codes[2] = -1;
    // codeWrite is the index of the last code stored, not of the next free place; the -1 behind it
    // closes the queue.
    c->codeWrite = 1;
    c->values[0] = c->values[1] = -1;
    // The state is set by hand to the first code, since the queue is filled here without
    // startActionCodes.
    t->state = flightCode;
    return t;
}

// The target of a shot, or null (logged) when the entry names none.
ACTION* shotTarget(const COMBATANT_ARG& e)
{
    // The launchers ask this before they create a carrier or touch a queue, so a dropped shot
    // leaves the shooter's entries as they were.
    ACTION* target = combatantAt(e.target);
    if (!target)
        logOnce("battle: shot at position %d without a combatant dropped", e.target);
    return target;
}

}   // namespace

ACTION* newBattleSprite(float x, float y, int graphic, uint8_t layer, uint32_t flags, ActionFunc func,
                        uint32_t workSize)
{
    ACTION* t = GetAction(ONESHOT_PRIO, workSize);
    if (!t)
        return nullptr;
    t->func = func;
    t->animNo = graphic;
    t->animSpeed = 100;
    t->dispPrio = layer;
    t->flags = flags;
    t->action = MOTION_STAND;
    t->dir = 0;
    depthTie(t) = 0;
    posX(t) = x;
    posY(t) = y;
    // Sets the drawn position at once, so that it agrees with the float position before the task's
    // procedure has run.
    placeAtFloats(t);
    return t;
}

void placeAtFloats(ACTION* t)
{
    t->x = screenOf(posX(t));
    t->y = screenOf(posY(t));
}

int isListedTask(const ACTION* task)
{
    if (!task || !pActTop)
        return 0;
    // Compares addresses and does not read through the pointer, which is why a stale one may be
    // passed in. The two end nodes of the list do not count as listed.
    for (const ACTION* a = pActTop->next; a && a != pActBtm; a = a->next)
        if (a == task)
            return 1;
    return 0;
}

int isLiveTask(const ACTION* task) { return isListedTask(task) && !task->deleted ? 1 : 0; }

int stepOneShot(ACTION* task)
{
    // A graphic below ANIME_FIRST has no animation that could end, so it counts as over at once; a
    // caller waiting for the end would otherwise hang on it.
    if (task->animNo < ANIME_FIRST)
        return 1;
    return stepBattleAnimation(task, 1) != 0 ? 1 : 0;
}

void currentImageSize(ACTION* task, int* w, int* h)
{
    *w = *h = 0;
    int n = task ? task->graphicNo : -1;
    // The surface has to be loaded before its size is read; on failure both sizes stay 0.
    if (n < 0 || !loadSpriteSurface(n))
        return;
    *w = spriteSurface[n].width;
    *h = spriteSurface[n].height;
}

int missileSector(float angle)
{
    // Adding half a sector centres sector 0 on angle 0. 90 degrees gives 101.25 / 22.5 = 4.5, so
    // sector 4; 355 gives 366.25 / 22.5 = 16.28, cut to 16 and wrapped to 0.
    int s = (int)std::trunc((angle + 11.25f) / 22.5f) % 16;
    return s < 0 ? s + 16 : s;
}

void showHitMarks(int position, ACTION* me)
{
    COMBATANT* c = combatantOf(me);
    if (!c)
        return;
    // Works on the first entry of the acting figure. With HIT_COUNTER the marks go to the figure
    // at the given position, without it to the entry's target.
    const COMBATANT_ARG e = combat::entry(c);
    uint32_t f = (uint32_t)e.flags;
    ACTION* x = (f & HIT_COUNTER) ? combatantAt(position) : combatantAt(e.target);
    if ((f & MARK_LABEL_A) && x)
        showPopLabel(x, LABEL_A, 0, 0);
    if ((f & MARK_LABEL_B) && x)
        showPopLabel(x, LABEL_B, 0, 0);
    if (f & HIT_TRIPLE) {
        int t = -1, g1 = 0, g2 = 0, g3 = 0;
        // The block is popped before the figure is looked up, so the queue stays in step with the
        // entries even when nobody stands at the position.
        popGraphicTriple(me, &t, &g1, &g2, &g3);
        if (ACTION* y = (f & HIT_COUNTER) ? combatantAt(position) : combatantAt(t)) {
            showPopLabel(y, LABEL_MOUNTED, 0, 0);
            playSe(MOUNT_SOUND, y->x);
            setRiderSprite(y, g1, g2);
            setSecondSprite(y, g3);
        }
    }
    if ((f & MARK_LABEL_B_AGAIN) && x)
        showPopLabel(x, LABEL_B, 0, 0);
    if ((f & MARK_LABEL_C) && x) {
        showPopLabel(x, LABEL_MOUNTED, 0, 0);
        playSe(MOUNT_SOUND, x->x);
    }
}

ACTION* spawnOneShotOn(ACTION* owner, int graphic)
{
    if (!owner)
        return nullptr;
    ACTION* t =
        newBattleSprite(posX(owner), posY(owner), graphic, SPARK_LAYER, ACT_SLOW, runScreenFlash, sizeof(ACTION*));
    if (!t)
        return nullptr;
    *static_cast<ACTION**>(t->yobi) = owner;
    speedOf(t) = 0.0f;
    // One that cannot play is none: its caller goes on without it.
    if (graphic < ANIME_FIRST || stepBattleAnimation(t, 0) != 0) {
        deleteAction(t);
        return nullptr;
    }
    placeAtFloats(t);
    return t;
}

ACTION* attachFollower(ACTION* owner, int dx, int dy, int graphic)
{
    if (!owner)
        return nullptr;
    ACTION* t = newBattleSprite(posX(owner), posY(owner), graphic, FOLLOWER_LAYER, FOLLOWER_FLAGS, runAttachedFollower,
                                sizeof(FOLLOWER));
    if (!t)
        return nullptr;
    *static_cast<FOLLOWER*>(t->yobi) = {owner, dx, dy};
    speedOf(t) = 0.0f;
    // The result of the step is not looked at, unlike in spawnOneShotOn: a follower stays until
    // its owner ends.
    stepBattleAnimation(t, 0);
    t->x = screenOf(posX(t)) + dx;
    t->y = screenOf(posY(t)) + dy;
    return t;
}

void runAttachedFollower(ACTION* task)
{
    auto* w = static_cast<FOLLOWER*>(task->yobi);
    if (!w)
        return;
    // An owner that has left the list must not be read, so the follower goes without another step.
    if (!isListedTask(w->owner)) {
        deleteAction(task);
        return;
    }
    // An owner marked deleted but still listed can be read, so the position is followed one last
    // time.
    if (w->owner->deleted)
        deleteAction(task);   // still drawn in place this frame
    task->x = w->owner->x + w->dx;
    task->y = w->owner->y + w->dy;
    stepBattleAnimation(task, 0);
}

ACTION* spawnHitSpark(ACTION* target, int graphic, int direction)
{
    if (!target)
        return nullptr;
    int w = 0, h = 0;
    currentImageSize(target, &w, &h);
    int o = target->offY;
    // Scatters the spark over the middle half of the image: a width of 80 gives the target's x -
    // 20 plus 0 to 40.
    int x = target->x - w / 4 + getRandom(0, w / 2);
    int y = target->y + o / 4 - getRandom(0, o / 3);
    return newSpark(x, y, graphic, direction, ACT_EVEN_FRAMES);
}

ACTION* spawnOneShotAt(int x, int y, int graphic, int direction)
{
    return newSpark(x, y, graphic, direction, ACT_ODD_FRAMES);
}

ACTION* launchProjectile(ACTION* shooter, COMBATANT_ARG* entry, int graphic)
{
    if (!combatantOf(shooter) || !entry)
        return nullptr;
    // A copy, so that the values stay fixed while the queues are changed below.
    const COMBATANT_ARG e = *entry;
    ACTION* target = shotTarget(e);
    if (!target)
        return nullptr;
    ACTION* t = newCarrier(shooter, CARRIER_FLAGS, PROJECTILE_LAYER, CODE_PROJECTILE, CODE_DELETE);
    if (!t)
        return nullptr;
    t->animNo = 0;
    speedOf(t) = FLIGHT_SPEED;
    turnToTask(t, target, 0, 0);
    takeEntry(shooter, t, e);
    spawnMissileSprite(t, posX(t), midHeight(shooter), posX(target), midHeight(target), graphic);
    // Two steps at speed 10 give the carrier a lead of 20; the sprite was started before them,
    // from the shooter's own x.
    stepForward(t);
    stepForward(t);
    stepBattleAnimation(t, 0);
    placeAtFloats(t);
    return t;
}

ACTION* launchMissile(ACTION* shooter, COMBATANT_ARG* entry, int graphicBase)
{
    if (!combatantOf(shooter) || !entry)
        return nullptr;
    const COMBATANT_ARG e = *entry;
    ACTION* target = shotTarget(e);
    if (!target)
        return nullptr;
    ACTION* t = newCarrier(shooter, FOLLOWER_FLAGS, PROJECTILE_LAYER, CODE_PROJECTILE, CODE_DELETE);
    if (!t)
        return nullptr;
    t->animSpeed = 10;
    turnToTask(t, target, 1, 0);
    takeEntry(shooter, t, e);
    // It leaves from the shooter's edge.
    speedOf(t) = (float)halfWidth(shooter);
    // One step covers the current speed, so setting the speed to half the image width moves the
    // shot to the edge in a single step. The flight speed must be put back afterwards.
    stepForward(t);
    speedOf(t) = FLIGHT_SPEED;
    int s = missileSector(angleOf(t));
    // The base is followed by 16 sprite graphics and then 16 for the carrier. Sector 4 shows base
    // + 4 on the sprite and base + 20 on the carrier.
    t->animNo = graphicBase + 16 + s;
    spawnMissileSprite(t, posX(t), midHeight(shooter), posX(target), midHeight(target), graphicBase + s);
    stepBattleAnimation(t, 0);
    placeAtFloats(t);
    return t;
}

ACTION* launchBoomerang(ACTION* thrower)
{
    COMBATANT* tc = combatantOf(thrower);
    if (!tc)
        return nullptr;
    ACTION* t = newCarrier(thrower, ACT_SLOW, BOOMERANG_LAYER, CODE_BOOMERANG_OUT, CODE_BOOMERANG_BACK);
    if (!t)
        return nullptr;
    COMBATANT* c = combatantOf(t);
    t->link = thrower;
    t->animNo = BOOMERANG_GRAPHIC;
    t->dir = 0;
    // Moves the thrower's entries over one by one until popActionArgs reports the end; the queue
    // size bounds the loop.
    for (int guard = 0; guard < COMBATANT_QUEUE; guard++) {
        takeEntry(thrower, t, combat::entry(tc));
        if (popActionArgs(thrower))
            break;
    }
    placeAtFloats(t);
    int first = c->args[0].target;
    ACTION* target = combatantAt(first);
    int bx = t->x, by = t->y;
    // Without a target the aim falls back to the carrier's own position.
    int tx = target ? target->x : bx, ty = target ? target->y : by;
    int x = tx, y = ty;
    bool upperBack = tc->position >= 10 && tc->position <= 14;
    bool lowerBack = tc->position >= 0 && tc->position <= 4;
    // The aim is shifted sideways from the target. A thrower at (300, 300) outside 10-14 and a
    // target at (280, 200) in position 10 or above give x = 380; as that is right of the thrower,
    // y becomes 200 + min(100, 80 * 100 / 100) = 280.
    if (first >= 10) {
        if (upperBack && ty >= by)
            x -= AIM_SHIFT;
        else if (!upperBack && ty < by)
            x += AIM_SHIFT;
    } else {
        if (lowerBack && by >= ty)
            x += AIM_SHIFT;
        else if (!lowerBack && by < ty)
            x -= AIM_SHIFT;
    }
    // The aim bends toward the target's row; at the same height there is
    // nothing to bend by.
    if (y < by && x > bx)
        y += std::min(AIM_SHIFT, (x - bx) * 100 / (by - ty));
    else if (y >= by && x < bx && ty != by)
        y = by - std::min(AIM_SHIFT, (bx - x) * 100 / (ty - by));
    // On a carrier the home fields hold the point aimed at, not a standing place.
    c->homeX = x;
    c->homeY = y;
    turnToPoint(t, (float)x, (float)y, 0, 0);
    speedOf(t) = (float)halfWidth(thrower);
    stepForward(t);
    speedOf(t) = FLIGHT_SPEED;
    stepBattleAnimation(t, 0);
    placeAtFloats(t);
    return t;
}

ACTION* spawnMissileSprite(ACTION* carrier, float x1, float y1, float x2, float y2, int graphic)
{
    if (!carrier)
        return nullptr;
    ACTION* t = newBattleSprite(x1, y1, graphic, carrier->dispPrio, ACT_SLOW, runMissileSprite, sizeof(COMBATANT));
    if (!t)
        return nullptr;
    COMBATANT* c = combatantOf(t);
    c->homeX = (int)x2;
    c->homeY = (int)y2;
    t->animSpeed = 10;
    t->link = carrier;
    turnToPoint(t, (float)c->homeX, (float)c->homeY, 0, 0);
    speedOf(t) = FLIGHT_SPEED;
    stepBattleAnimation(t, 0);
    // This graphic takes the same two opening steps as launchProjectile's carrier, so the two
    // start level.
    if (graphic == VOLLEY_SHOT) {
        t->attrFlagMask = t->attrFlagBits = BASE_PALETTE;
        stepForward(t);
        stepForward(t);
    }
    placeAtFloats(t);
    return t;
}

void runMissileSprite(ACTION* task)
{
    ACTION* carrier = task->link;
    if (!isListedTask(carrier)) {
        deleteAction(task);
        return;
    }
    speedOf(task) = FLIGHT_SPEED;
    COMBATANT* cc = combatantOf(carrier);
    // The sprite does not copy the carrier's position. They keep together by flying at the same
    // speed, so it has to stand still while the carrier is paused.
    if (!cc || cc->pauseCount == 0)
        stepForward(task);
    if (carrier->deleted)
        deleteAction(task);
    task->dispPrio = carrier->dispPrio;
    stepBattleAnimation(task, 0);
    placeAtFloats(task);
}
