#include "battle/attack.h"

#include "battle/actiontask.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/playback.h"
#include "battle/spell.h"
#include "graphics/graphicnumber.h"

#include <initializer_list>

namespace {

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
constexpr uint32_t F_NO_REACTION = 0x20000000;

} // namespace

// Shared with the combined attack.
namespace attack {

void readGraphics(MovieReader& r, uint32_t flags, Graphics& gr)
{
    if (!(flags & F_TRIPLE))
        return;
    for (int& g : gr.g)
        g = replaceSpriteNo(readMovieNumber(r));
}

int hitReaction(uint32_t f)
{
    return (f & F_STRONG) ? CODE_KNOCK_BACK_SPIN : CODE_KNOCK_BACK;
}

void leave(ACTION* task, ACTION* t, int position)
{
    if (position == ownBattlePosition) {
        pushActionCode(task, t, CODE_LEAVE_BATTLE);
    } else {
        pushActionCode(task, t, 50);
        pushActionCode(task, t, CODE_LEAVE);
    }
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
    ACTION* t = combatantAt(target);
    pushActionArgs4(actor, target, (int)f, v, gr.g[0]);
    pushGraphicTriple(actor, target, (int)f, gr.g[0], gr.g[1], gr.g[2]);
    pushActionCode(task, t, CODE_IDLE);
    if (!(f & (F_MISS | F_DODGE))) {
        if (f & F_KNOCKOUT) {
            knockOut(task, t, target);
        } else if (v != 0 && (f & F_HIT)) {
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
    if (kind == 95) {
        if (f & F_FALL) {
            pushActionCode(task, t, CODE_RETURN_HOME);
            pushActionCode(task, t, CODE_FALL);
        }
        return;
    }
    if ((v != 0 || (f & (F_MISS | F_DODGE))) && !(f & returnBar)) {
        pushActionCode(task, t, CODE_RETURN_HOME);
        if (f & F_DODGE)
            pushActionCode(task, t, 74);
    }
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

} // namespace attack

using namespace attack;

namespace {

// A figure that fell acts no more: a target would wait for it for ever.
bool fallenActor(ACTION* actor)
{
    COMBATANT* c = combatantOf(actor);
    return c && ((c->statusFlags & CST_FALLEN) || (c->sideFlags & SIDE_FALLEN));
}

// Kind 258 runs to the middle of the field first.
void runToMiddle(ACTION* task, ACTION* actor)
{
    COMBATANT* c = combatantOf(actor);
    const BATTLE_FORMATION& a = battleFormation[battleFormationMap[15]];
    const BATTLE_FORMATION& b = battleFormation[battleFormationMap[5]];
    c->destX = (a.homeX + b.homeX) / 2;
    c->destY = (a.homeY + b.homeY) / 2;
    pushCodes(task, actor, {CODE_FACE_DEST, CODE_RUN_TO_DEST, CODE_RECOVER});
}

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
    if (form == 1 || form == 2)
        pushActionCode(task, actor, CODE_THROW);
    if (form == 2) {
        pushActionCode(task, actor, 41);
        pushActionCode(task, actor, CODE_WAIT_21);
    }
    if (form == 3)
        pushActionCode(task, actor, CODE_SHOOT);
    Graphics gr{};
    for (int i = 0; i < 64 && !r.bad; i++) {
        int t = readMoviePosition(r);
        if (t == POS_LIST_END || t < 0)
            break;
        uint32_t f = (uint32_t)readMovieNumber(r);
        int v = readMovieNumber(r);
        readGraphics(r, f, gr);
        m->w[MW_TARGET] = t;
        m->w[MW_TARGET_FLAGS] = (int)f;
        if (combatantAt(t))
            standardReaction(task, actor, kind, t, f, v, gr, RETURN_BAR_STANDARD);
    }
    startActionCodes(actor);
}

// A third combatant c steps in front of the target.
void queueCover(ACTION* task, ACTION* at, int attacker, int target, int c, uint32_t f, int v, int g)
{
    ACTION* ct = combatantAt(c);
    ACTION* tt = combatantAt(target);
    pushActionArgs4(at, c, (int)f, v, g);
    pushCodes(task, at, {72, CODE_WAIT_TARGET, 71, CODE_IDLE, CODE_WAIT_TARGET});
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

} // namespace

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
        startActionCodes(main);   // what it queued plays, then it stands
        return;
    }
    setUpActor(main, kind, digit, fp);
    pushActionCode(task, main, 53);
    bool mainDown = false;
    uint32_t blownOff = 0;   // positions a hit of this chain sends off the field
    static_assert(BATTLE_POSITIONS <= 32);
    auto isBlownOff = [&blownOff](int position) {
        int i = toCombatantIndex(position);
        return i >= 0 && (blownOff & (1u << i)) != 0;
    };
    Graphics gr{};
    int attacker = first;
    for (int hit = 0; hit < 64; hit++) {
        int hk = hit == 0 ? kind : -1;
        uint32_t f = (uint32_t)readMovieNumber(r);
        int v = readMovieNumber(r);
        int bonus = (hk == 81) ? readMovieNumber(r) : 0;
        readGraphics(r, f, gr);
        if (hk == 5)
            f &= ~0x4u;
        if (r.bad)
            break;
        ACTION* at = combatantAt(attacker);
        pushActionCode(task, at, CODE_WAIT_TARGET);
        if (f & F_STEP) {
            pushCodes(task, at, {CODE_WALK_TO_TARGET, 113});
        } else if (kind == 96) {
        } else if (hit > 0 && attacker == first) {
            pushActionCode(task, at, kind == 262 ? 204 : CODE_WALK_TO_TARGET);
        } else {
            pushCodes(task, at, {CODE_FACE_PREPARE, kind == 262 ? 204 : CODE_RUN, CODE_RECOVER});
        }
        pushActionArgs4(at, target, (int)f, v, gr.g[0]);
        int t = target;
        bool covered = false;
        if (f & F_COVER) {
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
            combatantOf(at)->markIndex = readMovieNumber(r);
            combatantOf(at)->sound1 = 260;
            pushCodes(task, at, {78, 96});
        } else if (hk == 105) {
            pushCodes(task, at, {97, 98});
        }
        pushGraphicTriple(at, t, (int)f, gr.g[0], gr.g[1], gr.g[2]);
        pushActionCode(task, at, CODE_STRIKE);
        ACTION* tt = combatantAt(t);
        bool counter = (f & F_COUNTER) != 0;
        pushActionCode(task, tt, CODE_IDLE);
        if (!(f & (F_MISS | F_DODGE))) {
            if ((f & F_KNOCKOUT) && (f & F_HIT)) {
                int off = toCombatantIndex(counter ? attacker : t);
                if (off >= 0)
                    blownOff |= 1u << off;
                if (counter) {
                    pushActionCode(task, at, CODE_BLOWN_AWAY);
                    pushActionCode(task, tt, 119);
                    if (attacker == ownBattlePosition) {
                        pushActionCode(task, at, CODE_LEAVE_BATTLE);
                    } else {
                        pushActionCode(task, at, 50);
                        pushActionCode(task, at, CODE_LEAVE);
                    }
                } else {
                    pushActionCode(task, tt, CODE_BLOWN_AWAY);
                    if (covered)
                        pushCodes(task, tt, {71, 72});
                    if (t == ownBattlePosition) {
                        pushActionCode(task, tt, CODE_LEAVE_BATTLE);
                    } else {
                        pushActionCode(task, tt, 50);
                        pushActionCode(task, tt, CODE_LEAVE);
                    }
                }
            } else if (!(f & F_KNOCKOUT) && (v != 0 || kind == 6) && (f & F_HIT)) {
                if (f & F_REACT121)
                    pushActionCode(task, tt, 121);
                else if (f & F_REACT120)
                    pushActionCode(task, tt, 120);
                else if (counter) {
                    pushActionCode(task, at, hitReaction(f));
                    pushActionCode(task, tt, 119);
                } else if (kind != 72 && kind != 113)
                    pushActionCode(task, tt, hitReaction(f));
            }
        }
        bool returned = false;
        if (covered) {
            if (v == 0)
                pushActionCode(task, tt, CODE_WAIT_60);
            pushCodes(task, tt, {71, 72});
            if (f & (F_COUNTER | F_REACT120 | F_REACT121)) {
                pushActionCode(task, tt, CODE_RETURN_HOME);
                returned = true;
            } else {
                if (!(f & F_FALL))
                    pushActionCode(task, tt, CODE_FACE_FRONT);
                if (v == 0) {
                    pushActionCode(task, tt, CODE_RETURN_HOME);
                    returned = true;
                }
            }
        }
        if (!returned && (v != 0 || kind == 6 || (f & (F_MISS | F_DODGE))) && !(f & (F_REACT120 | F_REACT121))) {
            if (!counter) {
                if (t != first && kind != 72 && kind != 96 && kind != 113)
                    pushActionCode(task, tt, CODE_RETURN_HOME);
                if (f & F_DODGE)
                    pushActionCode(task, tt, 74);
            } else {
                if (t == first)
                    pushActionCode(task, tt, CODE_RETURN_HOME);
                if (kind == 257)
                    pushActionCode(task, main, 74);
            }
        }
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
        if (hk == 81 && !(f & (F_MISS | F_REACT120 | F_REACT121 | F_DODGE)) && (!counter || !(f & F_FALL))) {
            COMBATANT* ac = combatantOf(at);
            ac->sound1 = 271;
            ac->numberValue = bonus;
            ac->numberStyle = 5;
            pushCodes(task, at, {62, 78, 155});
        }
        // A figure blown off the field leaves before it could strike, and
        // is struck no more; one dissolving away neither.
        int next = readMoviePosition(r);
        if (next == POS_LIST_END || !combatantAt(next) || isBlownOff(next) || dissolving(combatantAt(next)))
            break;
        if (kind == 257)
            pushActionCode(task, main, 74);
        attacker = next;
        target = readMoviePosition(r);
        if (!combatantAt(target) || isBlownOff(target) || dissolving(combatantAt(target)))
            break;
    }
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

bool isPlainAttackKind(int kind)
{
    return kind == 0 || kind == 1 || kind == 3 || kind == 5 || kind == 6 || kind == 72 ||
           (kind >= 75 && kind <= 81) || kind == 84 || kind == 85 || kind == 87 || (kind >= 94 && kind <= 96) ||
           kind == 105 || kind == 110 || kind == 113 || (kind >= 257 && kind <= 260) || kind == 262 || kind == 266;
}

int queueAttack(ACTION* task, MovieReader& r)
{
    MOVIE_ACTION* m = movieOf(task);
    int n = readMovieNumber(r);
    int fp = readMovieNumber(r);
    int kind = n / 100;
    int digit = n % 10;
    m->w[MW_KIND] = kind;
    m->w[MW_KIND_DIGIT] = digit;
    if (isSpellKind(kind))
        return queueSpell(task, r, kind, digit, fp);
    if (!isPlainAttackKind(kind))
        return 0;
    int form = readMovieNumber(r);
    if (kind == 72 || kind == 113 || form == 0)
        closeCombat(task, r, kind, digit, fp);
    else if (form >= 1 && form <= 3)
        rangedAttack(task, m, r, kind, digit, fp, form);
    return STAGE_WAIT;
}
