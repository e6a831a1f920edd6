/*
 * Turns a recorded attack into queues of action codes on the combatants who take part. queueAttack
 * reads the attack number, passes spell kinds on to queueSpell, and hands the rest to closeCombat
 * or rangedAttack according to the form. Those two read positions, flags and values from the same
 * MovieReader and push codes and arguments as they go, so the order of reads must match the record
 * and the order of pushes is the order of play. The flag bits choose reaction, return, fall or
 * departure for each figure struck. The main attacker's queue is started last, once the hits have
 * been queued. The helpers in namespace attack are shared with other attack code and keep no state
 * of their own.
 */
#include "battle/attack.h"

#include "battle/actiontask.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/playback.h"
#include "battle/spell.h"
#include "graphics/graphicnumber.h"

#include <initializer_list>

namespace {

// F_HIT and F_STEP are masks of two bits, and the tests below accept either bit. F_STRONG is one
// of the F_HIT bits, so a strong blow also counts as a hit: 0x1 gives a plain hit and 0x2 a strong
// one.
constexpr uint32_t F_HIT = 0x1 | 0x2;
constexpr uint32_t F_STRONG = 0x2;
constexpr uint32_t F_MISS = 0x8;
constexpr uint32_t F_STEP = 0x10 | 0x1000;
constexpr uint32_t F_FALL = 0x20;
constexpr uint32_t F_KNOCKOUT = 0x40;
constexpr uint32_t F_DODGE = 0x100;
constexpr uint32_t F_COVER = 0x200;
constexpr uint32_t F_COUNTER = 0x2000;
constexpr uint32_t F_REACT120 = 0x4000;
constexpr uint32_t F_REACT121 = 0x8000;
constexpr uint32_t F_TRIPLE = 0x800000;
constexpr uint32_t F_SECOND = 0x80000;   // kind 260: a second target; 72, 113: the second finish
constexpr uint32_t F_NO_RETURN = 0x10000000;
constexpr uint32_t F_NO_REACTION = 0x20000000;

}   // namespace

// Shared with the combined attack.
namespace attack {

// Without F_TRIPLE nothing is read and gr keeps what it held, so an entry without graphics of its
// own reuses those of the entry before. Callers zero gr once ahead of their loop and must not
// clear it between entries. followUpTarget skips the same numbers and has to stay in step with
// this.
void readGraphics(MovieReader& r, uint32_t flags, Graphics& gr)
{
    if (!(flags & F_TRIPLE))
        return;
    for (int& g : gr.g)
        g = replaceSpriteNo(readMovieNumber(r));
}

int hitReaction(uint32_t f) { return (f & F_STRONG) ? CODE_KNOCK_BACK_SPIN : CODE_KNOCK_BACK; }

// The figure at ownBattlePosition goes off by a single code of its own; other figures take code 50
// first and then CODE_LEAVE.
void leave(ACTION* task, ACTION* t, int position)
{
    if (position == ownBattlePosition) {
        pushActionCode(task, t, CODE_LEAVE_BATTLE);
    } else {
        pushActionCode(task, t, 50);
        pushActionCode(task, t, CODE_LEAVE);
    }
}

// Remembers a position whose figure will be gone after this entry. A knockout counts at once, but
// a fall counts only if neither "stays" flag is set: F_FALL on a figure with CST_STAYS_4 is not
// noted, so later entries can still hit it. An empty position is ignored.
void GoneTargets::note(int position, uint32_t flags)
{
    COMBATANT* tc = combatantOf(combatantAt(position));
    if (!tc)
        return;
    bool stays = (tc->statusFlags & (CST_STAYS_4 | CST_STAYS_8)) != 0;
    if ((flags & F_KNOCKOUT) || ((flags & F_FALL) && !stays))
        add(position);
}

void knockOut(ACTION* task, ACTION* t, int position)
{
    pushActionCode(task, t, CODE_BLOWN_AWAY);
    leave(task, t, position);
}

void pushCodes(ACTION* task, ACTION* t, std::initializer_list<int> list)
{
    for (int code : list)
        pushActionCode(task, t, code);
}

// The standard reaction of a ranged target.
void standardReaction(ACTION* task, ACTION* actor, int kind, int target, uint32_t f, int v, const Graphics& gr,
                      uint32_t returnBar)
{
    // The arguments of the blow go to the actor who delivers it, while the reaction codes go to
    // the target t. Mixing up the two queues would leave the strike without its target.
    ACTION* t = combatantAt(target);
    pushActionArgs4(actor, target, (int)f, v, gr.g[0]);
    pushGraphicTriple(actor, target, (int)f, gr.g[0], gr.g[1], gr.g[2]);
    pushActionCode(task, t, CODE_IDLE);
    // A miss or a dodge skips the whole reaction. Otherwise a knockout outranks everything, and a
    // hit with value 0 gets no reaction code.
    if (!(f & (F_MISS | F_DODGE))) {
        if (f & F_KNOCKOUT) {
            knockOut(task, t, target);
        } else if (v != 0 && (f & F_HIT)) {
            // The first matching flag wins, in the order 121, 120, 119, so F_NO_REACTION
            // suppresses the knock-back only when none of those three is set.
            if (f & F_REACT121)
                pushActionCode(task, t, 121);
            else if (f & F_REACT120)
                pushActionCode(task, t, 120);
            else if (f & F_COUNTER)
                pushActionCode(task, t, 119);
            else if (f & F_NO_REACTION) {
            } else if (kind == 95 && !(f & F_FALL))
                pushActionCode(task, t, CODE_FLINCH);
            else
                pushActionCode(task, t, hitReaction(f));
        }
    }
    // Kind 95 goes home only in order to fall; without F_FALL the target gets no return here.
    if (kind == 95) {
        if (f & F_FALL) {
            pushActionCode(task, t, CODE_RETURN_HOME);
            pushActionCode(task, t, CODE_FALL);
        }
        return;
    }
    // A hit with value 0 that is neither missed nor dodged queues no return, since no knock-back
    // was queued for it either. The flags in returnBar also hold the target back.
    if ((v != 0 || (f & (F_MISS | F_DODGE))) && !(f & returnBar)) {
        pushActionCode(task, t, CODE_RETURN_HOME);
        if (f & F_DODGE)
            pushActionCode(task, t, 74);
    }
    // The fall comes last, after the return. With f = 0x21, v = 30, an ordinary kind and a
    // returnBar holding neither bit, the target gets CODE_IDLE, CODE_KNOCK_BACK, CODE_RETURN_HOME,
    // CODE_FALL.
    if (f & F_FALL)
        pushActionCode(task, t, CODE_FALL);
}

void setUpActor(ACTION* actor, int kind, int digit, int fp)
{
    if (COMBATANT* c = combatantOf(actor)) {
        c->actionKind = kind;
        c->kindDigit = digit;
        c->fpCost = fp;
    }
}

}   // namespace attack

using namespace attack;

namespace {

// A figure that fell acts no more: a target would wait for it for ever.
bool fallenActor(ACTION* actor)
{
    // An actor without a combatant record counts as not fallen, so callers test for an empty
    // position themselves.
    COMBATANT* c = combatantOf(actor);
    return c && ((c->statusFlags & CST_FALLEN) || (c->sideFlags & SIDE_FALLEN));
}

// Kind 258 runs to the middle of the field first.
void runToMiddle(ACTION* task, ACTION* actor)
{
    // The destination is the midpoint of two home places: with homeX 100 and 300, destX becomes
    // 200. It is written at once, before the queued run is started.
    COMBATANT* c = combatantOf(actor);
    const BATTLE_FORMATION& a = battleFormation[battleFormationMap[15]];
    const BATTLE_FORMATION& b = battleFormation[battleFormationMap[5]];
    c->destX = (a.homeX + b.homeX) / 2;
    c->destY = (a.homeY + b.homeY) / 2;
    pushCodes(task, actor, {CODE_FACE_DEST, CODE_RUN_TO_DEST, CODE_RECOVER});
}

// Plays one actor against a list of targets. The record holds the actor, then for each target a
// position, flags, a value and, with F_TRIPLE, the graphics, closed by POS_LIST_END. The opening
// codes of the actor are queued before the list is read, so they play even when the list is empty.
void rangedAttack(ACTION* task, MOVIE_ACTION* m, MovieReader& r, int kind, int digit, int fp, int form)
{
    int a = readMoviePosition(r);
    m->w[MW_ACTOR] = m->w[MW_MAIN_ACTOR] = a;
    ACTION* actor = combatantAt(a);
    setUpActor(actor, kind, digit, fp);
    if (COMBATANT* c = combatantOf(actor))
        c->attackForm = form;
    if (!actor || fallenActor(actor) || dissolving(actor))
        return;   // a fallen actor, or one on its way out, attacks no more
    pushActionCode(task, actor, CODE_FACE_FRONT);
    if (kind != 94 && kind != 96 && kind != 72 && kind != 113)
        pushActionCode(task, actor, 147);
    if (kind == 105)
        combatantOf(actor)->trailOn = 1;
    if (kind == 258)
        runToMiddle(task, actor);
    pushActionCode(task, actor, 53);
    pushActionCode(task, actor, CODE_WAIT_TARGET);
    // Forms 1 and 2 both throw, but form 2 adds code 41 and a further wait; form 3 shoots instead.
    if (form == 1 || form == 2)
        pushActionCode(task, actor, CODE_THROW);
    if (form == 2) {
        pushActionCode(task, actor, 41);
        pushActionCode(task, actor, CODE_WAIT_21);
    }
    if (form == 3)
        pushActionCode(task, actor, CODE_SHOOT);
    Graphics gr{};
    GoneTargets gone;
    // The limit of 64 and the r.bad test end the loop even when a damaged record never delivers
    // its end mark.
    for (int i = 0; i < 64 && !r.bad; i++) {
        int t = readMoviePosition(r);
        if (t == POS_LIST_END || t < 0)
            break;
        // The entry is read to its end before the target is checked. Skipping earlier would leave
        // the reader in the middle of the entry and shift everything after it.
        uint32_t f = (uint32_t)readMovieNumber(r);
        int v = readMovieNumber(r);
        readGraphics(r, f, gr);
        m->w[MW_TARGET] = t;
        m->w[MW_TARGET_FLAGS] = (int)f;
        // A figure dissolving after its fall or blown away takes no later
        // entry: the hit would stop its leave and it would wait for ever.
        if (!combatantAt(t) || dissolving(combatantAt(t)) || gone.has(t))
            continue;
        standardReaction(task, actor, kind, t, f, v, gr, RETURN_BAR_STANDARD);
        // Noted only after the reaction is queued, so the entry that knocks a figure out still
        // plays and just the later ones are skipped.
        gone.note(t, f);
    }
    startActionCodes(actor);
}

// The covering figure c steps in front of target.
void coverSteps(ACTION* task, int attacker, int target, int c, uint32_t f, int v)
{
    // The attacker has to wait for these steps, so queueCover or closeCombat queues its waiting
    // codes before calling this. The covering figure's arguments name the target it protects, and
    // the protected figure's arguments name the attacker. The protected figure also gets its own
    // way home here, because the hit code that follows deals with the covering figure alone.
    ACTION* ct = combatantAt(c);
    ACTION* tt = combatantAt(target);
    pushActionCode(task, ct, CODE_IDLE);
    pushActionArgs(ct, target, (int)f, v);
    pushActionArgs(ct, target, (int)f, v);
    if (COMBATANT* cc = combatantOf(ct)) {
        cc->partner = target;
        cc->sound1 = 252;
        cc->effectGraphic = 22344;
    }
    pushCodes(task, ct, {39, 78, 67, 34, 73, 7, 4, 42, 71, 10, 74, 72});
    pushCodes(task, tt, {CODE_IDLE, CODE_STAGGER, 71, 72, 62, CODE_STAND, CODE_RETURN_HOME});
    pushActionArgs(tt, attacker, (int)f, v);
}

// closeCombat has already pushed arguments for the original target; this adds a second set for the
// covering figure c. The attacker therefore approaches the one and, after the extra waiting codes,
// strikes the other.
void queueCover(ACTION* task, ACTION* at, int attacker, int target, int c, uint32_t f, int v, int g)
{
    pushActionArgs4(at, c, (int)f, v, g);
    pushCodes(task, at, {72, CODE_WAIT_TARGET, 71, CODE_IDLE, CODE_WAIT_TARGET});
    coverSteps(task, attacker, target, c, f, v);
}

// The target p attacks next in the chain: the target of the first entry
// ahead, among entries that step in place, whose attacker is p; -1 when an
// entry that walks up or the end mark comes first.
int followUpTarget(MovieReader r, int p)
{
    // The reader is passed by value, so looking ahead does not move the caller's place in the
    // record. It must stand at the attacker of the next entry. With entries 3 on 7 and 7 on 2,
    // both with F_STEP, p = 7 skips the first and returns 2.
    for (int i = 0; i < 64; i++) {
        int a = readMoviePosition(r);
        if (r.bad || a == POS_LIST_END)
            return -1;
        int b = readMoviePosition(r);
        uint32_t fl = (uint32_t)readMovieNumber(r);
        if (r.bad || !(fl & F_STEP))
            return -1;
        if (a == p)
            return b;
        readMovieNumber(r);
        if (fl & F_TRIPLE) {
            readMovieNumber(r);
            readMovieNumber(r);
            readMovieNumber(r);
        }
    }
    return -1;
}

// A figure of the chain goes back: home, or with a cover and a follow-up
// on to the figure it attacks next.
void returnFigure(ACTION* task, ACTION* t, bool covered, int next)
{
    // The figure walks on only if it covered and has a next target; with next at -1 it goes home
    // like any other.
    if (covered && next >= 0) {
        pushActionCode(task, t, CODE_WALK_TO_TARGET);
        pushActionArgs(t, next, 0, 0);
        pushActionCode(task, t, 72);
    } else {
        pushActionCode(task, t, CODE_RETURN_HOME);
    }
}

// A covering figure after the blow; true when it went back already.
bool coveredSteps(ACTION* task, ACTION* t, uint32_t f, int v, int next)
{
    // True tells the caller not to queue a second return. With v = 0 and f = 0x1 the figure waits,
    // faces front, goes home and the result is true. With v = 25 and the same flags it only faces
    // front, and the caller sends it back.
    if (v == 0)
        pushActionCode(task, t, CODE_WAIT_60);
    pushCodes(task, t, {71, 72});
    if (f & (F_COUNTER | F_REACT120 | F_REACT121)) {
        returnFigure(task, t, true, next);
        return true;
    }
    if (!(f & F_FALL))
        pushActionCode(task, t, CODE_FACE_FRONT);
    if (v == 0) {
        returnFigure(task, t, true, next);
        return true;
    }
    return false;
}

// Kinds 72 and 113: the pair's finishing moves, in place of the strike.
void queuePairFinish(ACTION* task, ACTION* at, int t, uint32_t f)
{
    COMBATANT* ac = combatantOf(at);
    ac->partner = t;
    ac->sound1 = 110;
    pushCodes(task, at, {61, 39, 73, 78, 71, 5, 39, 78, 5, 74});
    // For these kinds F_SECOND selects the finishing move and does not announce a second target,
    // so nothing extra is read from the record.
    if (f & F_SECOND) {
        ac->sound2 = 257;
        ac->effectGraphic = 22332;
        pushCodes(task, at, {79, 66, 55});
    } else {
        ac->sound2 = 258;
        ac->effectGraphic = 22333;
        pushCodes(task, at, {79, 66, 58, 35});
    }
    pushActionCode(task, at, 72);
}

// Kind 96, in place of the strike.
void queueKind96(ACTION* task, ACTION* at)
{
    COMBATANT* ac = combatantOf(at);
    ac->sound1 = 62;
    ac->sound2 = 210;
    ac->sound3 = 133;
    ac->effectGraphic = 22403;
    pushCodes(task, at, {78, 75, 34, 89, 34, 92, 90, 34, 76, 34, 73, 79, 93, 74, 62, 80, 66, 95, 35, 94, 71, 72});
}

// Kind 260's second target s of a hit on t.
struct SecondTarget {
    // -1 means that the hit has no second target. When another figure covers it, closeCombat puts
    // the position of that figure here and sets covered.
    int s = -1;
    uint32_t f = 0;
    int v = 0;
    attack::Graphics gr{};
    bool covered = false;
};

// Kind 260: t throws the blow on to s.
void queueSecondReaction(ACTION* task, MovieReader& r, int t, int first, const SecondTarget& st, bool* mainDown)
{
    // Here t acts as a striker: it gets the arguments and graphics for s, and the reaction codes
    // go to s. The reader must already be past this hit, because followUpTarget looks ahead from
    // it.
    ACTION* tt = combatantAt(t);
    ACTION* sa = combatantAt(st.s);
    uint32_t f2 = st.f;
    pushActionCode(task, tt, 203);
    pushActionArgs4(tt, st.s, (int)f2, st.v, st.gr.g[0]);
    pushGraphicTriple(tt, st.s, (int)f2, st.gr.g[0], st.gr.g[1], st.gr.g[2]);
    pushActionCode(task, sa, CODE_IDLE);
    bool c2 = (f2 & F_COUNTER) != 0;
    int next = followUpTarget(r, st.s);
    if (!(f2 & F_KNOCKOUT)) {
        if (f2 & F_REACT121)
            pushActionCode(task, sa, 121);
        else if (f2 & F_REACT120)
            pushActionCode(task, sa, 120);
        else if (c2)
            pushActionCode(task, sa, 119);
        else if (!(f2 & (F_MISS | F_DODGE | F_NO_RETURN)))
            pushActionCode(task, sa, hitReaction(f2));
    } else if (f2 & F_HIT) {
        // On a knockout with a counter it is the thrower t who is blown away, and s plays code
        // 119. Without a counter s goes.
        ACTION* gone = c2 ? tt : sa;
        int gonePos = c2 ? t : st.s;
        if (c2) {
            pushCodes(task, tt, {200, CODE_BLOWN_AWAY});
            pushActionCode(task, sa, 119);
        } else {
            pushActionCode(task, sa, CODE_BLOWN_AWAY);
            if (st.covered)
                pushCodes(task, sa, {71, 72});
        }
        leave(task, gone, gonePos);
    }
    bool returned = st.covered && coveredSteps(task, sa, f2, st.v, next);
    if (!returned && (st.v != 0 || (f2 & (F_MISS | F_DODGE)))) {
        if (!(f2 & F_NO_RETURN))
            returnFigure(task, sa, st.covered, next);
        if (f2 & F_DODGE)
            pushActionCode(task, sa, 74);
    }
    if (f2 & F_FALL) {
        // The main attacker's fall is put off to the end of the chain through mainDown. With first
        // = 2, s = 2 without a counter sets it, and so does s = 5 with one; s = 5 without a
        // counter falls right here.
        if ((st.s == first) != c2)
            *mainDown = true;
        else
            pushActionCode(task, sa, CODE_FALL);
    }
}

}   // namespace

// Plays a chain of blows. The record gives an attacker and a target, then flags, a value and
// optional graphics, with extra fields for some kinds and for covers, then the next attacker and
// target until POS_LIST_END. Each round queues the approach, a possible cover, the strike, the
// reaction and the return or fall. The extra fields are read between the pushes, so moving a block
// also moves its reads and can break the record order.
void attack::closeCombat(ACTION* task, MovieReader& r, int kind, int digit, int fp)
{
    MOVIE_ACTION* m = movieOf(task);
    int first = readMoviePosition(r);
    m->w[MW_ACTOR] = m->w[MW_MAIN_ACTOR] = first;
    ACTION* main = combatantAt(first);
    if (first == POS_LIST_END || !main || fallenActor(main) || dissolving(main))
        return;
    pushActionCode(task, main, CODE_FACE_FRONT);
    if (kind == 105) {
        pushActionCode(task, main, 156);
        combatantOf(main)->trailOn = 1;
    } else if (kind >= 257) {
        pushActionCode(task, main, 147);
        if (kind == 257)
            pushActionCode(task, main, 73);
        if (kind == 258)
            runToMiddle(task, main);
    } else if (kind != 95 && kind != 110 && kind != 73) {
        pushActionCode(task, main, 147);
    }
    int target = readMoviePosition(r);
    if (!combatantAt(target) || dissolving(combatantAt(target))) {
        // The opening codes are already in the queue at this point, so the attacker must be
        // started even though there is nobody to strike.
        startActionCodes(main);   // what it queued plays, then it stands
        return;
    }
    setUpActor(main, kind, digit, fp);
    pushActionCode(task, main, 53);
    // Set when the main attacker is to fall. It may still have blows to deliver later in the
    // chain, so the fall is queued after the loop.
    bool mainDown = false;
    PositionSet blownOff;   // positions a hit of this chain sends off the field
    Graphics gr{};
    int attacker = first;
    for (int hit = 0; hit < 64; hit++) {
        // hk equals the kind on the first hit and -1 afterwards, so steps and record fields tied
        // to hk occur once per attack. Tests on kind itself apply to every hit of the chain.
        int hk = hit == 0 ? kind : -1;
        uint32_t f = (uint32_t)readMovieNumber(r);
        int v = readMovieNumber(r);
        int bonus = (hk == 81) ? readMovieNumber(r) : 0;
        readGraphics(r, f, gr);
        if (hk == 5)
            f &= ~0x4u;
        // Kind 260: the blow goes on from the target to a second one, whose
        // entry stands before the cover (255 ends the chain after this hit,
        // an empty place the attack).
        SecondTarget st;
        bool chainEnds = false, secondGone = false;
        if (hk == 260 && (f & F_SECOND)) {
            st.s = readMoviePosition(r);
            if (st.s == POS_LIST_END) {
                st.s = -1;
                chainEnds = true;
            } else {
                st.f = (uint32_t)readMovieNumber(r);
                st.v = readMovieNumber(r);
                // The second entry starts from the graphics of the first, so without F_TRIPLE of
                // its own it shows the same ones.
                st.gr = gr;
                readGraphics(r, st.f, st.gr);
                secondGone = !combatantAt(st.s);
            }
        }
        if (r.bad)
            break;
        ACTION* at = combatantAt(attacker);
        pushActionCode(task, at, CODE_WAIT_TARGET);
        // The approach depends on the place in the chain: a hit with F_STEP walks up, a later blow
        // by the first attacker normally walks too, and other attackers run. Kind 96 without
        // F_STEP queues no approach, and kinds 260 and 262 put their own codes in place of the
        // usual move.
        if (f & F_STEP) {
            pushCodes(task, at, {CODE_WALK_TO_TARGET, 113});
        } else if (kind == 96) {
        } else if (kind == 260) {
            pushActionCode(task, at, 202);
        } else if (hit > 0 && attacker == first) {
            pushActionCode(task, at, kind == 262 ? 204 : CODE_WALK_TO_TARGET);
        } else {
            pushCodes(task, at, {CODE_FACE_PREPARE, kind == 262 ? 204 : CODE_RUN, CODE_RECOVER});
        }
        if (kind == 260)
            pushActionCode(task, at, 200);
        pushActionArgs4(at, target, (int)f, v, gr.g[0]);
        int t = target;
        bool covered = false;
        // The covering position is read whenever the flag is set, even if nobody stands there, or
        // the next read would take it for another field. After a 255 in place of the second target
        // there is no such field to read.
        if ((f & F_COVER) && !chainEnds) {
            int c = readMoviePosition(r);
            if (combatantAt(c)) {
                queueCover(task, at, attacker, target, c, f, v, gr.g[0]);
                t = c;
                covered = true;
            }
        }
        if (hk == 5 || hk == 84 || hk == 87) {
            combatantOf(main)->effectGraphic = hk == 5 ? 22341 : hk == 84 ? 22343 : 22342;
            pushActionCode(task, main, 66);
        } else if (hk == 94) {
            // The mark index stands in the record after the cover position, so this read has to
            // stay below the cover block.
            combatantOf(at)->markIndex = readMovieNumber(r);
            combatantOf(at)->sound1 = 260;
            pushCodes(task, at, {78, 96});
        } else if (hk == 105) {
            pushCodes(task, at, {97, 98});
        }
        if (secondGone)
            break;   // its second target's place is empty: the attack ends
        if (st.s >= 0 && (st.f & F_COVER)) {
            int c2 = readMoviePosition(r);
            if (combatantAt(c2)) {
                // The second target's cover is prepared on the attacker with two sets of
                // arguments, first for c2 and then again for the original target, which is still
                // the one it strikes.
                pushActionArgs4(at, c2, (int)st.f, st.v, st.gr.g[0]);
                pushActionArgs4(at, target, (int)f, v, gr.g[0]);
                pushCodes(task, at, {72, CODE_WAIT_TARGET, 71, CODE_IDLE, CODE_WAIT_TARGET, 72});
                coverSteps(task, attacker, st.s, c2, st.f, st.v);
                st.s = c2;
                st.covered = true;
            }
            if (r.bad)
                break;
        }
        if (hk == 72 || hk == 113) {
            queuePairFinish(task, at, t, f);
        } else if (hk == 96) {
            queueKind96(task, at);
        } else {
            pushGraphicTriple(at, t, (int)f, gr.g[0], gr.g[1], gr.g[2]);
            pushActionCode(task, at, CODE_STRIKE);
        }
        // The graphics read last carry over to the following hits. The copy has to wait until the
        // strike above has used the first target's graphics.
        if (st.s >= 0)
            gr = st.gr;
        ACTION* tt = combatantAt(t);
        bool counter = (f & F_COUNTER) != 0;
        pushActionCode(task, tt, CODE_IDLE);
        if (!(f & (F_MISS | F_DODGE))) {
            // A counter turns the result round: with f = 0x2041 the attacker is blown away and
            // leaves, while the target plays code 119. With 0x41 the target leaves. The position
            // goes into blownOff so that the chain ends before that figure strikes or is struck
            // again.
            if ((f & F_KNOCKOUT) && (f & F_HIT)) {
                blownOff.add(counter ? attacker : t);
                if (counter) {
                    pushActionCode(task, at, CODE_BLOWN_AWAY);
                    pushActionCode(task, tt, 119);
                    leave(task, at, attacker);
                } else {
                    pushActionCode(task, tt, CODE_BLOWN_AWAY);
                    // A covering figure finishes its cover codes before it leaves; once the leave
                    // is queued they would come too late.
                    if (covered)
                        pushCodes(task, tt, {71, 72});
                    leave(task, tt, t);
                }
            } else if (!(f & F_KNOCKOUT) && (v != 0 || kind == 6) && (f & F_HIT)) {
                if (f & F_REACT121)
                    pushActionCode(task, tt, 121);
                else if (f & F_REACT120)
                    pushActionCode(task, tt, 120);
                else if (counter) {
                    pushActionCode(task, at, hitReaction(f));
                    pushActionCode(task, tt, 119);
                } else if (st.s >= 0)
                    queueSecondReaction(task, r, t, first, st, &mainDown);
                else if (kind != 72 && kind != 113)
                    pushActionCode(task, tt, hitReaction(f));
            }
        }
        // Back home, or on to the figure it attacks next.
        int next = followUpTarget(r, t);
        bool returned = covered && coveredSteps(task, tt, f, v, next);
        // Codes 120 and 121 bar the ordinary return, as does a covering figure that coveredSteps
        // has already sent back.
        if (!returned && (v != 0 || kind == 6 || (f & (F_MISS | F_DODGE))) && !(f & (F_REACT120 | F_REACT121))) {
            if (!counter) {
                // The main attacker is left out because its way home is queued after the loop.
                if (t != first && kind != 72 && kind != 96 && kind != 113)
                    returnFigure(task, tt, covered, next);
                if (f & F_DODGE)
                    pushActionCode(task, tt, 74);
            } else {
                if (t == first)
                    returnFigure(task, tt, covered, next);
                if (kind == 257)
                    pushActionCode(task, main, 74);
            }
        }
        // Without a counter the struck figure falls, at once unless it is the main attacker. With
        // first = 1 and t = 8 the target gets CODE_FALL here, while the same hit with F_COUNTER
        // sets mainDown instead.
        if (f & F_FALL) {
            if (!counter) {
                if (t == first) {
                    mainDown = true;
                } else {
                    if (kind == 96)
                        pushActionCode(task, tt, CODE_SET_FALLEN);
                    pushActionCode(task, tt, CODE_FALL);
                }
            } else if (t == first) {
                pushActionCode(task, at, CODE_FALL);
            } else {
                mainDown = true;
            }
        }
        if (kind == 72 || kind == 113)
            pushActionCode(task, tt, 30);
        // Shows the extra number of kind 81 on the attacker, using the value read at the start of
        // the hit. A missed or dodged blow shows none, nor does a counter that ends in a fall.
        if (hk == 81 && !(f & (F_MISS | F_REACT120 | F_REACT121 | F_DODGE)) && (!counter || !(f & F_FALL))) {
            COMBATANT* ac = combatantOf(at);
            ac->sound1 = 271;
            ac->numberValue = bonus;
            ac->numberStyle = 5;
            pushCodes(task, at, {62, 78, 155});
        }
        // The end mark was already consumed in place of the second target, so reading another
        // attacker would run past this attack.
        if (chainEnds)
            break;
        // A figure blown off the field leaves before it could strike, and
        // is struck no more; one dissolving away neither.
        int nextAttacker = readMoviePosition(r);
        if (nextAttacker == POS_LIST_END || !combatantAt(nextAttacker) || blownOff.has(nextAttacker) ||
            dissolving(combatantAt(nextAttacker)))
            break;
        if (kind == 257)
            pushActionCode(task, main, 74);
        attacker = nextAttacker;
        target = readMoviePosition(r);
        if (!combatantAt(target) || blownOff.has(target) || dissolving(combatantAt(target)))
            break;
    }
    // The main attacker walks home before it falls. Positions from POS_EXTRA_LOW upwards get
    // neither the return nor the fall.
    if (mainDown) {
        if (first < POS_EXTRA_LOW)
            pushCodes(task, main, {CODE_RETURN_HOME, CODE_FALL});
    } else if (first < POS_EXTRA_LOW) {
        pushCodes(task, main, {CODE_FACE_PREPARE, CODE_RETURN_HOME, CODE_RECOVER});
        if (kind == 257)
            pushActionCode(task, main, 74);
    }
    startActionCodes(main);
}

// Kinds outside this list make queueAttack return 0 with the rest of the record unread. The ranges
// have gaps: 81 is accepted, 82 and 83 are not.
bool isPlainAttackKind(int kind)
{
    return kind == 0 || kind == 1 || kind == 3 || kind == 5 || kind == 6 || kind == 72 || (kind >= 75 && kind <= 81) ||
           kind == 84 || kind == 85 || kind == 87 || (kind >= 94 && kind <= 96) || kind == 105 || kind == 110 ||
           kind == 113 || (kind >= 257 && kind <= 260) || kind == 262 || kind == 266;
}

// Returns 0 for a kind it does not play, the result of queueSpell for a spell, and STAGE_WAIT
// otherwise, even if no code was queued.
int queueAttack(ACTION* task, MovieReader& r)
{
    MOVIE_ACTION* m = movieOf(task);
    int n = readMovieNumber(r);
    int fp = readMovieNumber(r);
    // The last two digits are cut from the kind and only the last is kept: 26003 gives kind 260
    // and digit 3, and 26013 gives the same pair because the tens digit is dropped.
    int kind = n / 100;
    int digit = n % 10;
    m->w[MW_KIND] = kind;
    m->w[MW_KIND_DIGIT] = digit;
    // This test has to come before the form is read, because queueSpell continues from the reader
    // right after the fp number.
    if (isSpellKind(kind))
        return queueSpell(task, r, kind, digit, fp);
    if (!isPlainAttackKind(kind))
        return 0;
    int form = readMovieNumber(r);
    // Kinds 72 and 113 are close combat whatever form the record gives; for the others the form
    // decides, and one outside 0 to 3 queues nothing.
    if (kind == 72 || kind == 113 || form == 0)
        closeCombat(task, r, kind, digit, fp);
    else if (form >= 1 && form <= 3)
        rangedAttack(task, m, r, kind, digit, fp, form);
    return STAGE_WAIT;
}
