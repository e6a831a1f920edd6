/*
 * Carries out one server action, given as a code with grid position, direction and values, on a
 * field character or on the own one. applyCharaAction changes the character's task, its work area
 * and its FIELD_OBJECT entry, found through objectOfTask; applyPlayerAction goes mostly through
 * the player setters and playerStatus, which also work while the own task is missing. Both check
 * the direction before changing anything, so a bad action is dropped whole. Mounts, attached
 * sprites and special motions use the same helpers for both.
 */
#include "field/actions.h"

#include <cstdlib>
#include <iterator>

#include "core/action.h"
#include "core/log.h"
#include "core/records.h"
#include "core/status.h"
#include "field/chara.h"
#include "field/flight.h"
#include "field/mapdraw.h"
#include "field/objects.h"
#include "field/player.h"
#include "field/walk.h"
#include "graphics/graphicnumber.h"

namespace {

constexpr int DEFAULT_SPEED = 100;

// An entry has two separate bit words: flags holds the party, leader and battle bits, state the
// wait, pose, flash and carried bits. A bit passed to the wrong pair of helpers would change an
// unrelated meaning. The casts bring the int result of the bit operation back to 16 bits.
void setFlags(ACTION* t, uint16_t bits)
{
    if (FIELD_OBJECT* o = objectOfTask(t))
        o->flags = (uint16_t)(o->flags | bits);
}

void clearFlags(ACTION* t, uint16_t bits)
{
    if (FIELD_OBJECT* o = objectOfTask(t))
        o->flags = (uint16_t)(o->flags & ~bits);
}

void setState(ACTION* t, uint16_t bits)
{
    if (FIELD_OBJECT* o = objectOfTask(t))
        o->state = (uint16_t)(o->state | bits);
}

void clearState(ACTION* t, uint16_t bits)
{
    if (FIELD_OBJECT* o = objectOfTask(t))
        o->state = (uint16_t)(o->state & ~bits);
}

void setMark(ACTION* t, uint16_t bit, int value)
{
    if (FIELD_OBJECT* o = objectOfTask(t)) {
        o->flags = (uint16_t)(o->flags | bit);
        // One markValue serves all three battle marks, so the mark set last decides it. Clearing a
        // mark leaves the value as it was.
        o->markValue = value;
    }
}

bool validDir(int dir) { return dir >= 0 && dir < 8; }

// Codes whose effect includes the direction.
bool takesDirection(int code)
{
    switch (code) {
    case CA_STAND:
    case CA_WALK_POSE:
    case CA_STAND_POSE:
    case CA_BATTLE:
    case CA_LEADER:
    case CA_BATTLE2:
    case CA_BATTLE3:
    case CA_WAIT:
    case CA_POSE_MARK:
    case CA_FLASH:
    case CA_COMPANION_WAIT:
    case CA_COMPANION_FLASH:
    case CA_WALK_FACING:
    case CA_STOP:
    case CA_POSE_ON:
    case CA_POSE_OFF: return true;
    // The plain poses are tested as a range here, so a code from 2 to 19 needs a direction even
    // though it is not listed above.
    default: return code >= CA_POSE_FIRST && code <= CA_POSE_LAST;
    }
}

// A leader with a full queue jumps; the party's other slots jump with it.
void queueStep(ACTION* t, int x, int y)
{
    FIELD_OBJECT* o = objectOfTask(t);
    // The leader bit counts only together with the party bit; a character with one of them alone
    // queues steps like any other.
    bool leader = o && (o->flags & OBJFLAG_IN_PARTY) && (o->flags & OBJFLAG_LEADER);
    if (!leader) {
        pushCharaStep(t, x, y);
        return;
    }
    // While there is room the leader's step goes in through pushCharaStep2. At CHARA_STEP_MAX the
    // queue is given up: old steps are dropped and the character is put straight on the target
    // cell.
    if (t->stepCnt < CHARA_STEP_MAX) {
        pushCharaStep2(t, x, y);
        return;
    }
    clearCharaSteps(t);
    placeChara(t, x, y);
    // o is set here, since leader could not be true without an entry. A facing still pending from
    // before the jump must not be applied after it.
    o->pendingDir = -1;
    // Slot 0 is passed over, as the leader was placed above. Members without a task are skipped.
    for (int s = 1; s < (int)std::size(partyTable); s++) {
        PARTY_DATA& p = partyTable[s];
        if (!p.used)
            continue;
        // The own character is told by its object id and placed through setPlayerPos, so the
        // player's own position follows as well, even when pPlayerChara is null.
        if (p.objectId == playerObjectId()) {
            if (pPlayerChara)
                clearCharaSteps(pPlayerChara);
            setPlayerPos(x, y);
        } else if (ACTION* m = static_cast<ACTION*>(p.task)) {
            clearCharaSteps(m);
            placeChara(m, x, y);
        }
    }
}

// The facing is stored with its target cell before the distance tests, so it is kept even when no
// step follows, as when the character is already bound for that cell.
void walkWithFacing(ACTION* t, int x, int y, int dir)
{
    FIELD_OBJECT* o = objectOfTask(t);
    if (o) {
        o->pendingDir = dir;
        o->pendingX = x;
        o->pendingY = y;
    }
    if (x == t->destGx && y == t->destGy)
        return;
    int dx = x - t->destGx, dy = y - t->destGy;
    // Lets through a one-cell straight step and diagonals of any length with at most one cell of
    // difference. From (10, 10), the target (13, 12) gives 3 - 2 = 1 and is queued; (12, 10) gives
    // 2 - 0 = 2 and is dropped.
    if (std::abs(std::abs(dx) - std::abs(dy)) > 1)
        return;
    queueStep(t, x, y);
    setCharaMotion(t, ACTION_WALK, 0);
}

void setAttached(ACTION* t, int extra)
{
    CHARA_WORK* w = charaWork(t);
    if (!w)
        return;
    // Zero means no attached sprite. The pointer is cleared with the deletion, or the next call
    // would write to a deleted task.
    if (extra == 0) {
        deleteAction(w->attached);
        w->attached = nullptr;
        return;
    }
    // An existing sprite is kept and just given the new animation number; creation may fail, hence
    // the second test.
    if (!w->attached)
        w->attached = createAttachedSprite(extra);
    if (w->attached)
        w->attached->animNo = extra;
}

// The mount knows two actions: it walks while the rider walks and stands under any other pose.
int mountActionFor(const ACTION* t) { return t->action == ACTION_WALK ? ACTION_WALK : ACTION_STAND; }

void startMotion(ACTION* t, int motion)
{
    charaSpecialMotion(t) = (int16_t)motion;
    // Starts the count over, so a motion given again while it is running begins from its start.
    if (CHARA_WORK* w = charaWork(t))
        w->motionCount = 0;
}

}   // namespace

void setLeaderFlag(ACTION* t) { setFlags(t, OBJFLAG_LEADER); }
void clearLeaderFlag(ACTION* t) { clearFlags(t, OBJFLAG_LEADER); }
void setPartyFlag(ACTION* t) { setFlags(t, OBJFLAG_IN_PARTY); }
void clearPartyFlag(ACTION* t)
{
    if (!isWarping())
        clearFlags(t, OBJFLAG_IN_PARTY);
}
void setBattleMark(ACTION* t, int value) { setMark(t, OBJFLAG_BATTLE, value); }
// Bit 0x1000 goes down together with the mark.
void clearBattleMark(ACTION* t) { clearFlags(t, OBJFLAG_BATTLE | 0x1000); }
void setBattleMark2(ACTION* t, int value) { setMark(t, OBJFLAG_BATTLE2, value); }
void clearBattleMark2(ACTION* t) { clearFlags(t, OBJFLAG_BATTLE2); }
void setBattleMark3(ACTION* t, int value) { setMark(t, OBJFLAG_BATTLE3, value); }
void clearBattleMark3(ACTION* t) { clearFlags(t, OBJFLAG_BATTLE3); }
void setWaitState(ACTION* t) { setState(t, OBJSTATE_WAIT); }
void clearWaitState(ACTION* t) { clearState(t, OBJSTATE_WAIT); }
void setPoseState(ACTION* t, int value)
{
    if (FIELD_OBJECT* o = objectOfTask(t)) {
        o->state = (uint16_t)(o->state | OBJSTATE_POSE);
        o->stateValue = value;
    }
}
void clearPoseState(ACTION* t)
{
    if (FIELD_OBJECT* o = objectOfTask(t)) {
        o->state = (uint16_t)(o->state & ~OBJSTATE_POSE);
        // Unlike markValue, the pose value is reset along with its bit.
        o->stateValue = 0;
    }
}
// The flash and its sound are separate bits raised together, so each can be dealt with on its own.
void setFlashState(ACTION* t) { setState(t, OBJSTATE_FLASH | OBJSTATE_FLASH_SOUND); }
void setCompanionWaitState(ACTION* t) { setState(t, OBJSTATE_COMPANION_WAIT); }
void clearCompanionWaitState(ACTION* t) { clearState(t, OBJSTATE_COMPANION_WAIT); }
void setCompanionFlashState(ACTION* t) { setState(t, OBJSTATE_COMPANION_FLASH | OBJSTATE_COMPANION_FLASH_SOUND); }
void setCarriedState(ACTION* t) { setState(t, OBJSTATE_CARRIED); }
void clearCarriedState(ACTION* t) { clearState(t, OBJSTATE_CARRIED); }

// Answers null when the character has no work area or no task can be had, so callers must test the
// result. A new mount takes the rider's direction once, here; an existing one comes back
// unchanged, and its animNo is left to the caller.
ACTION* ensureMount(ACTION* t)
{
    CHARA_WORK* w = charaWork(t);
    if (!w)
        return nullptr;
    if (!w->mount) {
        ACTION* m = GetAction(CHARA_TASK_PRIO, 0);
        if (!m)
            return nullptr;
        m->action = ACTION_STAND;
        m->dispPrio = CHARA_DISP_PRIO;
        m->flags = CHARA_TASK_FLAGS;
        m->dir = t->dir;
        w->mount = m;
    }
    return w->mount;
}

void applyCharaAction(ACTION* t, int x, int y, int dir, int code, int value, int extra)
{
    if (!t)
        return;
    // Runs before any change: CA_BATTLE with direction 8, for example, neither sets the mark nor
    // moves the character. CA_WALK is not checked, as it ignores dir.
    if (takesDirection(code) && !validDir(dir)) {
        logOnce("CA: code %d with direction %d; dropped", code, dir);
        return;
    }
    if (code >= CA_POSE_FIRST && code <= CA_POSE_LAST) {
        // For these codes the code number itself is the motion number.
        setCharaMotion(t, code, 1);
        t->dir = dir;
        return;
    }
    switch (code) {
    case CA_STAND:
        clearCharaSteps(t);
        setCharaMotion(t, ACTION_STAND, 1);
        t->dir = dir;
        break;
    case CA_WALK:
        queueStep(t, x, y);
        // The value of a walk is its speed. The direction is not touched here.
        t->speed = value;
        setCharaMotion(t, ACTION_WALK, 0);
        break;
    case CA_WALK_POSE:
    case CA_STAND_POSE:
        setCharaMotion(t, code == CA_WALK_POSE ? ACTION_WALK : ACTION_STAND, 1);
        t->dir = dir;
        break;
    case CA_BATTLE:
        // 0 is a valid mark value; a negative one takes the mark away. The position and direction
        // are applied in both cases.
        if (value >= 0) {
            setBattleMark(t, value);
            setCharaMotion(t, ACTION_STAND, 1);
        } else {
            clearBattleMark(t);
        }
        placeChara(t, x, y);
        t->dir = dir;
        break;
    case CA_LEADER:
        // Exactly 1 raises the flag, and any other value lowers it. The wait codes below follow
        // the same rule.
        if (value == 1)
            setLeaderFlag(t);
        else
            clearLeaderFlag(t);
        t->dir = dir;
        break;
    case CA_BATTLE2:
    case CA_BATTLE3:
        // Same sign rule as CA_BATTLE, but the motion is left alone.
        if (value >= 0)
            (code == CA_BATTLE2 ? setBattleMark2 : setBattleMark3)(t, value);
        else
            (code == CA_BATTLE2 ? clearBattleMark2 : clearBattleMark3)(t);
        placeChara(t, x, y);
        t->dir = dir;
        break;
    case CA_WAIT:
        if (value == 1)
            setWaitState(t);
        else
            clearWaitState(t);
        t->dir = dir;
        break;
    case CA_POSE_MARK:
        // Zero clears here, while CA_POSE_ON sets the state even with value 0.
        if (value != 0)
            setPoseState(t, value);
        else
            clearPoseState(t);
        t->dir = dir;
        break;
    case CA_FLASH:
        setFlashState(t);
        t->dir = dir;
        break;
    case CA_COMPANION_WAIT:
        if (value == 1)
            setCompanionWaitState(t);
        else
            clearCompanionWaitState(t);
        t->dir = dir;
        break;
    case CA_COMPANION_FLASH:
        setCompanionFlashState(t);
        t->dir = dir;
        break;
    case CA_WALK_FACING: walkWithFacing(t, x, y, dir); break;
    case CA_STOP:
        placeChara(t, x, y);
        clearCharaSteps(t);
        setCharaMotion(t, ACTION_STAND, 1);
        t->dir = dir;
        if (FIELD_OBJECT* o = objectOfTask(t))
            o->pendingDir = -1;
        break;
    case CA_BODY:
        t->animNo = value;
        // The entry keeps the unmounted body, because CA_MOUNT works out the riding sprite from
        // it.
        if (FIELD_OBJECT* o = objectOfTask(t))
            o->graphicNo = value;
        setAttached(t, extra);
        break;
    case CA_POSE_ON:
        setPoseState(t, value);
        t->dir = dir;
        break;
    case CA_POSE_OFF:
        clearPoseState(t);
        t->dir = dir;
        break;
    case CA_MOUNT:
        // From 0 up, value is the mount's animation number; negative means getting off. The riding
        // sprite comes from the entry's graphicNo, not from animNo, which may already be a riding
        // sprite when a second mount action arrives.
        if (value >= 0) {
            ACTION* m = ensureMount(t);
            if (m)
                m->animNo = value;
            if (FIELD_OBJECT* o = objectOfTask(t))
                t->animNo = getRidingSpriteNo(o->graphicNo);
            startMotion(t, MOTION_MOUNT);
            if (m)
                m->action = mountActionFor(t);
        } else {
            startMotion(t, MOTION_DISMOUNT);
            // The mount's task is not deleted here; it just takes over the rider's walk or stand.
            if (CHARA_WORK* w = charaWork(t); w && w->mount)
                w->mount->action = mountActionFor(t);
        }
        break;
    case CA_SPIN_IN:
        startMotion(t, MOTION_SPIN_IN);
        t->animNo = value;
        break;
    default: break;
    }
}

void applyPlayerAction(int x, int y, int dir, int code, int value, int extra)
{
    ACTION* t = pPlayerChara;
    // Differs from takesDirection: standing and poses 2, 3, 4, 6 and 17 to 19 leave the own
    // direction alone, so a bad one does not drop them. 43 lies inside the range but has no case
    // below.
    bool dirCode = code == 5 || (code >= 7 && code <= 16) || code == CA_WALK_POSE || code == CA_STAND_POSE ||
                   (code >= CA_BATTLE && code <= CA_STOP && code != 43) || code == CA_POSE_ON || code == CA_POSE_OFF;
    if (dirCode && !validDir(dir)) {
        logOnce("CA: own code %d with direction %d; dropped", code, dir);
        return;
    }
    auto place = [&] {
        setPlayerPos(x, y);
        setPlayerDir(dir);
        restorePlayerGrid();
    };
    switch (code) {
    case CA_STAND: setPlayerMotion(ACTION_STAND); break;
    case CA_WALK:
        // -1 asks for the default of 100. The speed is kept in playerStatus too, as there may be
        // no task. No step is queued: x and y are not used.
        playerStatus.speedPercent = value == -1 ? DEFAULT_SPEED : value;
        if (t)
            t->speed = playerStatus.speedPercent;
        setPlayerMotion(ACTION_WALK);
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 17:
    case 18:
    case 19: setPlayerMotion(code); break;
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        setPlayerDir(dir);
        setPlayerMotion(code);
        break;
    case CA_WALK_POSE:
        setPlayerDir(dir);
        setPlayerMotion(ACTION_WALK);
        break;
    case CA_STAND_POSE:
        setPlayerDir(dir);
        setPlayerMotion(ACTION_STAND);
        break;
    case CA_BATTLE: place(); break;
    case CA_LEADER:
        place();
        if (value == 1)
            setPlayerLeader();
        else
            clearPlayerLeader();
        break;
    case CA_BATTLE2:
        place();
        // The own marks are plain switches: 1 sets and anything else clears, while another
        // character's mark takes each value from 0 up and stores it.
        if (value == 1)
            setPlayerBattleMark2();
        else
            clearPlayerBattleMark2();
        break;
    case CA_BATTLE3:
        place();
        if (value == 1)
            setPlayerBattleMark3();
        else
            clearPlayerBattleMark3();
        break;
    case CA_WAIT:
        if (value == 1)
            setPlayerWaitState();
        else
            clearPlayerWaitState();
        setPlayerDir(dir);
        break;
    case CA_POSE_MARK:
        if (value == 0)
            clearPlayerPoseState();
        else
            setPlayerPoseState(value);
        setPlayerDir(dir);
        break;
    case CA_FLASH:
        setPlayerFlashState();
        setPlayerDir(dir);
        break;
    case CA_COMPANION_WAIT:
        if (value == 1)
            setPlayerCompanionWaitState();
        else
            clearPlayerCompanionWaitState();
        setPlayerDir(dir);
        break;
    case CA_COMPANION_FLASH:
        setPlayerCompanionFlashState();
        setPlayerDir(dir);
        break;
    // Takes over just the direction; unlike for other characters, no step is queued and no facing
    // is left pending.
    case CA_WALK_FACING: setPlayerDir(dir); break;
    case CA_STOP:
        setPlayerPos(x, y);
        syncPlayerTask();
        setPlayerDir(dir);
        setPlayerMotion(ACTION_STAND);
        restorePlayerGrid();
        break;
    case CA_BODY:
        // Stored even without a task, since CA_MOUNT picks the riding sprite from it.
        playerStatus.graphicNo = value;
        if (t) {
            t->animNo = value;
            setAttached(t, extra);
        }
        break;
    case CA_POSE_ON:
        setPlayerPoseState(value);
        setPlayerDir(dir);
        break;
    case CA_POSE_OFF:
        clearPlayerPoseState();
        setPlayerDir(dir);
        break;
    case CA_MOUNT:
        if (!t)
            break;
        if (value >= 0) {
            ACTION* m = ensureMount(t);
            if (m)
                m->animNo = value;
            t->animNo = getRidingSpriteNo(playerStatus.graphicNo);
            startMotion(t, MOTION_MOUNT);
            // Extra sets the step speed while riding; getting off puts it back to 0. Without a
            // task neither happens, as the case has already ended.
            playerStatus.speedSteps = extra;
            if (m)
                m->action = mountActionFor(t);
        } else {
            // A repeated dismount is ignored, so it cannot start the running motion over.
            if (charaSpecialMotion(t) != MOTION_DISMOUNT) {
                startMotion(t, MOTION_DISMOUNT);
                if (CHARA_WORK* w = charaWork(t); w && w->mount)
                    w->mount->action = mountActionFor(t);
                playerStatus.speedSteps = 0;
            }
        }
        break;
    case CA_SPIN_IN:
        if (t) {
            startMotion(t, MOTION_SPIN_IN);
            t->animNo = value;
        }
        break;
    default: break;
    }
}
