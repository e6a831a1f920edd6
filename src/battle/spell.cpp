/*
 * Turns one spell or skill command of the action text into queues of codes and arguments on the
 * figures, then tells when they have played. queueSpell reads the lead field and the actor, and
 * hands a Cmd to the routine for the kind; that routine reads the rest of the command in text
 * order, queues codes on caster and targets, and starts the caster. It returns the next stage, or
 * 0 when there is nothing to play. waitSpell then returns 0 until the figures are done and 1 once
 * they are. Both sides share the w words of MOVIE_ACTION, which hold actor, sub-kind, stage and
 * the list of reflecting targets.
 */
#include "battle/spell.h"

#include "battle/actiontask.h"
#include "battle/attack.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/combined.h"
#include "battle/effects.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/ridepair.h"
#include "battle/smallcmds.h"
#include "core/log.h"
#include "graphics/anim.h"
#include "graphics/display.h"

#include <utility>

namespace {

// A mask of two bits: tests with it succeed when either one is set, so 0x1 and 0x2 both count as a
// hit. F_STRONG is the second of them alone. F_DRAIN_STRONG is a two-bit mask of the same sort.
constexpr uint32_t F_HIT = 0x1 | 0x2;
constexpr uint32_t F_STRONG = 0x2;
constexpr uint32_t F_MISS = 0x8;
constexpr uint32_t F_FALL = 0x20;
constexpr uint32_t F_KNOCKOUT = 0x40;
constexpr uint32_t F_DODGE = 0x100;
constexpr uint32_t F_DRAIN_STRONG = 0x400 | 0x800;
constexpr uint32_t F_COUNTER = 0x2000;
constexpr uint32_t F_REACT120 = 0x4000;
constexpr uint32_t F_REACT121 = 0x8000;
constexpr uint32_t F_REFLECT = 0x10000;
constexpr uint32_t F_GAIN = 0x20000;
constexpr uint32_t F_ABSORB = 0x40000;
constexpr uint32_t F_TAKES = 0x80000;
constexpr uint32_t F_MARKED = 0x200000;
// The bits taken from a reflecting target's entry, F_FALL (0x20) and F_MARKED (0x200000) among
// them. F_KNOCKOUT is not in the mask, so code that handles such an entry has to test F_REFLECT
// beside it.
constexpr uint32_t F_REFLECT_DROPS = 0x20 | 0x200000 | 0x400000 | 0x800000 | 0x1000000 | 0x2000000;
constexpr uint32_t F_ZERO_LABEL = 0x10000000;
constexpr uint32_t F_NO_REACTION = 0x20000000;

constexpr int LIST_LIMIT = 64;   // no list of the text is longer
constexpr int REFLECT_LIST = 20;
constexpr int NUMBER_GAIN = 5;
constexpr int NUMBER_LOSS = 6;
constexpr int CAST_FIRE = 110052;
constexpr int CAST_MARK = 110056;
constexpr int CAST_HEAL = 110081;
constexpr int CAST_MIDDLE = 110180;
constexpr uint8_t MOVE_ALPHA = 100;
constexpr int ALPHA = 3;

bool inRange(int k, int lo, int hi) { return k >= lo && k <= hi; }

bool thrownKind(int k) { return inRange(k, 19, 31); }
bool healKind(int k) { return inRange(k, 61, 63) || k == 83; }
bool markKind(int k) { return inRange(k, 32, 49) || inRange(k, 54, 60) || inRange(k, 64, 68) || k == 86; }
bool selfKind(int k) { return inRange(k, 50, 53) || k == 88; }
bool attachKind(int k) { return inRange(k, 99, 104); }
bool restoreKind(int k) { return k == 106 || k == 111 || k == 116; }

// True when an actor on one of the two extra positions acts on its own side: positions 0 to 9 for
// POS_EXTRA_LOW, 10 and up for POS_EXTRA_HIGH. Callers then pick another code for the same effect,
// such as 176 in place of 115 or 177 in place of 131.
bool sameSideExtra(int a, int t)
{
    return (a == POS_EXTRA_LOW && t >= 0 && t < 10) || (a == POS_EXTRA_HIGH && t >= 10);
}

// The command being queued.
struct Cmd {
    ACTION* task;
    MOVIE_ACTION* m;
    // Held by reference, so the const methods below still move the one shared reader forward. The
    // order of the calls is therefore the order of the fields in the text, and a field left unread
    // shifts the rest of the command.
    MovieReader& r;
    int kind, digit, lvl;
    int ap;   // actor position
    ACTION* actor;

    void push(ACTION* t, std::initializer_list<int> codes) const { attack::pushCodes(task, t, codes); }
    // Closes the actor's argument list with target -1, the mark at which faceSwapped and
    // startUnplayedTargets stop reading.
    void end() const { pushActionArgs(actor, -1, 0, 0); }
    void setUp(ACTION* t) const
    {
        if (COMBATANT* c = combatantOf(t)) {
            c->actionKind = kind;
            c->kindDigit = digit;
        }
    }
    // The figure is blown away first and its leaving is queued behind that, so the two pushes must
    // keep this order.
    void knockOut(ACTION* t, int p) const
    {
        pushActionCode(task, t, CODE_BLOWN_AWAY);
        attack::leave(task, t, p);
    }
    // The next target position of a list: -1 at the end mark, on a bad
    // field and on a position without a combatant.
    int nextTarget() const
    {
        int t = readMoviePosition(r);
        if (r.bad || t == POS_LIST_END || !combatantAt(t))
            return -1;
        // Written after the checks, so MW_TARGET keeps the last valid target when the list ends.
        m->w[MW_TARGET] = t;
        return t;
    }
    uint32_t flags() const
    {
        // Moves the reader by one field as well as returning it, so it may be called just once per
        // entry.
        auto f = (uint32_t)readMovieNumber(r);
        m->w[MW_TARGET_FLAGS] = (int)f;
        return f;
    }
    // One entry of a target list: its position (-1 ends the list, as
    // nextTarget), flags, then the value and the three graphics by the
    // list's form; the graphics carry over from entry to entry.
    struct Entry {
        int tp = -1;
        uint32_t f = 0;
        int v = 0;
        ACTION* t = nullptr;
    };
    // FLAGS reads position and flags, leaving v at 0; VALUE adds the value; GRAPHICS adds the
    // value and the graphics. With GRAPHICS the caller must pass gr, which is dereferenced
    // unchecked, and must keep the same one for the whole list so that the graphics can carry
    // over.
    enum Form { FLAGS, VALUE, GRAPHICS };
    bool next(Entry& e, Form form, attack::Graphics* gr = nullptr) const
    {
        e.tp = nextTarget();
        if (e.tp < 0)
            return false;
        e.f = flags();
        e.v = form == FLAGS ? 0 : readMovieNumber(r);
        if (form == GRAPHICS)
            attack::readGraphics(r, e.f, *gr);
        e.t = combatantAt(e.tp);
        return true;
    }
};

// There is one number slot per figure and it is filled while queueing, not while playing. A second
// call for the same figure in one command replaces the first value.
void setNumber(ACTION* t, int value, int style)
{
    if (COMBATANT* c = combatantOf(t)) {
        c->numberValue = value;
        c->numberStyle = style;
    }
}

// Empties a figure's queues and leaves it standing in code 0.
void clearQueues(ACTION* t)
{
    COMBATANT* c = combatantOf(t);
    if (!c)
        return;
    emptyQueues(c);
    t->state = CODE_IDLE;
}

// Each coordinate the first home point plus half the way to the second.
void halfwayDestination(ACTION* t, int from, int to)
{
    // The figure must have a combatant, as c is used unchecked. Both positions go through
    // battleFormationMap first, so they are battle positions and not table rows. Home points at x
    // 100 and 300 give 100 + 200 / 2 = 200.
    COMBATANT* c = combatantOf(t);
    const BATTLE_FORMATION& a = battleFormation[battleFormationMap[from]];
    const BATTLE_FORMATION& b = battleFormation[battleFormationMap[to]];
    c->destX = a.homeX + (b.homeX - a.homeX) / 2;
    c->destY = a.homeY + (b.homeY - a.homeY) / 2;
}

// The runner of kind 82 (and its helper of kind 98) from its destination on.
void queueSelfDestruct(const Cmd& k, ACTION* h, int hp)
{
    // The run ends in the middle of the opposite side: a runner from 10 up stops halfway between
    // the homes of 5 and 0, one from 0 to 9 halfway between those of 10 and 15.
    if (hp > 9)
        halfwayDestination(h, 5, 0);
    else
        halfwayDestination(h, 10, 15);
    combatantOf(h)->sound1 = 288;
    // Code 78 is queued in this code together with a value in sound1, which is a single field: a
    // later assignment before the code plays would replace the 288 set above.
    k.push(h, {147, CODE_FACE_DEST, CODE_RUN_TO_DEST, CODE_RECOVER, 78, 83, CODE_WAIT_30, 89, 84, CODE_WAIT_60, 87});
    attack::leave(k.task, h, hp);
}

// The reaction of the self-destruction and the quake: no code 0.
void reactionS(const Cmd& k, ACTION* t, int tp, uint32_t f, int v)
{
    // Flags 0x1 with value 30 give a hit reaction and the way home. Flags 0x100 (a dodge) with
    // value 0 give the way home alone, and flags 0x1 with value 0 give nothing. The fall is pushed
    // last so that it plays after the rest, and a reflecting target does not fall.
    if (!(f & (F_MISS | F_DODGE))) {
        if (f & F_KNOCKOUT)
            k.knockOut(t, tp);
        else if (v != 0 && (f & F_HIT))
            pushActionCode(k.task, t, attack::hitReaction(f));
    }
    if (v != 0 || (f & (F_MISS | F_DODGE)))
        pushActionCode(k.task, t, CODE_RETURN_HOME);
    if ((f & F_FALL) && !(f & F_REFLECT))
        pushActionCode(k.task, t, CODE_FALL);
}

// Target entries with graphics: entry4, graphics, set-up, reaction R-s.
void queueBlastTargets(const Cmd& k, ACTION* on, bool zeroOnActor)
{
    attack::Graphics gr{};
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::GRAPHICS, &gr); i++) {
        auto& [tp, f, v, t] = e;
        pushActionArgs4(on, tp, (int)f, v, gr.g[0]);
        pushGraphicTriple(on, tp, (int)f, gr.g[0], gr.g[1], gr.g[2]);
        k.setUp(t);
        // When a helper does the work, the caster can be among the targets and already has its
        // cast codes in the same queue. The code 0 parts that cast from the reaction pushed next.
        if (zeroOnActor && tp == k.ap)
            pushActionCode(k.task, t, CODE_IDLE);
        reactionS(k, t, tp, f, v);
    }
}

// ---- the reflection list ----

void clearReflection(MOVIE_ACTION* m)
{
    // Has to run before a list is read: noteReflector adds to these words, and a count or sum left
    // from an earlier command would make releaseReflector wait for the wrong figures.
    m->w[MW_LIST_COUNT] = 0;
    m->w[MW_RUNNING] = 0;
    m->w[MW_REFLECTOR] = POS_NONE;
}

// A copy of the reflecting target's entry, needed because the throw back is queued after the list
// has been read to its end, when the loop's own entry no longer describes the reflector.
struct Reflection {
    int position = POS_NONE;
    uint32_t flags = 0;
    attack::Graphics gr{};
};

// f must be the flags as read, before the caller strips them, since they later decide what happens
// to the caster. A later reflecting entry takes over as the one that throws back, while the values
// add up: entries of 40 and 25 leave a running value of 65 and the second target as reflector.
void noteReflector(MOVIE_ACTION* m, Reflection& rf, int tp, uint32_t f, int v, const attack::Graphics& gr)
{
    rf = {tp, f, gr};
    m->w[MW_REFLECTOR] = tp;
    m->w[MW_REFLECTOR_FLAGS] = (int)f;
    m->w[MW_REFLECTOR_GRAPHIC] = gr.g[0];
    m->w[MW_RUNNING] += v;
    int n = m->w[MW_LIST_COUNT];
    // The bound protects the words behind the list. A reflecting target past the twentieth still
    // counts in the running value and still becomes the reflector, but releaseReflector does not
    // look at it.
    if (n >= 0 && n < REFLECT_LIST) {
        m->w[MW_LIST + n] = tp;
        m->w[MW_LIST_COUNT] = n + 1;
    } else {
        logOnce("battle: more than %d reflecting targets", REFLECT_LIST);
    }
}

// The reflector of the list, set up to throw the spell back; null when the
// list named none that is present.
ACTION* reflectorFor(const Cmd& k, Reflection& rf, bool spell)
{
    ACTION* rt = combatantAt(rf.position);
    // A running value of 0 means that nothing is thrown back, even with a reflector present.
    if (!rt || k.m->w[MW_RUNNING] == 0)
        return nullptr;
    k.setUp(rt);
    // Copies the graphic from the caster, so the caster's spellGraphic must have been set before
    // this call, as queueThrown does.
    if (spell)
        combatantOf(rt)->spellGraphic = combatantOf(k.actor)->spellGraphic;
    // From here on the flags describe a plain hit on the caster; with F_REFLECT left in, it would
    // be marked as reflected once more.
    rf.flags &= ~F_REFLECT;
    // CODE_STAND holds the reflector in place. releaseReflector steps it on to 137 once the other
    // figures are ready, so STAND must stay the first code pushed here.
    k.push(rt, {CODE_STAND, 137});
    return rt;
}

// ---- kinds 19-31 ----

int spellGraphicOf(int kind, int lvl)
{
    // The kinds repeat in fours from 19. Kind 24 at level step 2 gives (24 - 19) % 4 = 1, so
    // 110020 + 3 * 2 = 110026. Kind 31 falls in the first group, (31 - 19) % 4 = 0, but has a base
    // of its own and goes up by 1 a step and not by 3.
    switch ((kind - 19) % 4) {
    case 0: return kind == 31 ? 110063 + lvl : 110032 + 3 * lvl;
    case 1: return 110020 + 3 * lvl;
    case 2: return 110140 + 3 * lvl;
    default: return 110044 + lvl;
    }
}

// The drain of kind 31: a is the caster, t the target.
void queueDrain(const Cmd& k, int ap, int tp, uint32_t f, int v, bool knockOutForm)
{
    // The target is given an argument entry that points back at the caster, then its wait and
    // codes 71 and 72; the caster's own gain follows a code 0. When ap equals tp, a and t are one
    // figure with one queue, so the wait for the other is left out and code 62 takes its place.
    ACTION* a = combatantAt(ap);
    ACTION* t = combatantAt(tp);
    // In the knock-out form code 31 is pushed just for a strong drain, and the blow away always
    // follows. The caller queues the leaving afterwards.
    if (knockOutForm) {
        if (f & F_DRAIN_STRONG)
            pushActionCode(k.task, t, 31);
        pushActionCode(k.task, t, CODE_BLOWN_AWAY);
    } else {
        pushActionCode(k.task, t, (f & F_DRAIN_STRONG) ? 31 : 30);
    }
    if (ap != tp) {
        pushActionArgs(t, ap, (int)f, v);
        pushActionCode(k.task, t, CODE_WAIT_TARGET);
    }
    pushActionCode(k.task, t, 71);
    if (ap != tp) {
        pushActionCode(k.task, t, 72);
        pushActionCode(k.task, a, CODE_IDLE);
    } else {
        pushActionCode(k.task, a, 62);
    }
    // A caster that drained itself and falls gets no gain.
    if ((f & F_FALL) && ap == tp)
        return;
    k.push(a, {sameSideExtra(ap, tp) ? 176 : 115, 155});
    // The caster gains half, in whole numbers: 45 gives 22, and 1 gives 0.
    setNumber(a, v / 2, NUMBER_GAIN);
}

// One entry of a thrown spell: notes a reflector, gives the caster its argument and graphic
// entries, then queues the target's reaction behind a code 0. A knock-out, a hit reaction and the
// drain of kind 31 exclude each other; the way home and the fall are decided separately after
// them.
void thrownTarget(const Cmd& k, Reflection& rf, int tp, uint32_t f, int v, const attack::Graphics& gr)
{
    ACTION* t = combatantAt(tp);
    if (f & F_REFLECT) {
        // The reflector is noted with the whole flags, and just then are the fall and the other
        // dropped bits removed. In the reverse order throwBack would lose the fall meant for the
        // caster.
        noteReflector(k.m, rf, tp, f, v, gr);
        f &= ~F_REFLECT_DROPS;
    }
    pushActionArgs4(k.actor, tp, (int)f, v, gr.g[0]);
    pushGraphicTriple(k.actor, tp, (int)f, gr.g[0], gr.g[1], gr.g[2]);
    pushActionCode(k.task, t, CODE_IDLE);
    if (!(f & (F_MISS | F_DODGE))) {
        // On a reflecting target the knock-out bit belongs to the caster, who gets it in
        // throwBack, so the target stays and takes the branch below.
        if ((f & F_KNOCKOUT) && !(f & F_REFLECT)) {
            if (k.kind == 31)
                queueDrain(k, k.ap, tp, f, v, true);
            else
                pushActionCode(k.task, t, CODE_BLOWN_AWAY);
            attack::leave(k.task, t, tp);
        } else if (v != 0 && (f & F_HIT)) {
            // The order is a priority: absorbing beats gaining, which beats reflecting.
            // F_NO_REACTION has an empty branch on purpose of the chain: it keeps the drain and
            // the ordinary hit reaction below from being queued.
            if (f & F_ABSORB)
                pushActionCode(k.task, t, 124);
            else if (f & F_GAIN)
                pushActionCode(k.task, t, 123);
            else if (f & F_REFLECT)
                pushActionCode(k.task, t, 122);
            else if (f & F_NO_REACTION) {
            } else if (k.kind == 31)
                queueDrain(k, k.ap, tp, f, v, false);
            else
                pushActionCode(k.task, t, attack::hitReaction(f));
        }
    }
    // Figures that reflect, gain, absorb or show no reaction were not given a hit to come back
    // from. Kind 31 is left out too, as queueDrain has queued what its target does.
    if ((v != 0 || (f & (F_MISS | F_DODGE))) && !(f & (F_REFLECT | F_GAIN | F_ABSORB | F_NO_REACTION)) &&
        k.kind != 31) {
        pushActionCode(k.task, t, CODE_RETURN_HOME);
        if (f & F_DODGE)
            pushActionCode(k.task, t, 74);
    }
    if ((f & F_FALL) && !(f & F_REFLECT))
        pushActionCode(k.task, t, CODE_FALL);
}

// The spell thrown back at the actor: tested against the running value and
// the reflector's own flags, never the entry that ended the list.
void throwBack(const Cmd& k, Reflection& rf)
{
    ACTION* rt = reflectorFor(k, rf, true);
    if (!rt)
        return;
    int value = k.m->w[MW_RUNNING];
    uint32_t f = rf.flags;
    // The caster's queue still holds the cast; this code 0 separates it from the hit it now takes
    // itself.
    pushActionCode(k.task, k.actor, CODE_IDLE);
    if (!(f & F_MISS)) {
        if (f & F_KNOCKOUT) {
            k.knockOut(k.actor, k.ap);
        } else if (value != 0 && k.kind == 31) {
            // On kind 31 the caster is both the one drained and the one who gains, so the hit and
            // the gain go into the same queue. A running value of 50 shows as 25.
            k.push(k.actor, {(f & F_DRAIN_STRONG) ? 31 : 30, 62});
            if (!(f & F_FALL)) {
                k.push(k.actor, {sameSideExtra(rf.position, k.ap) ? 176 : 115, 155});
                setNumber(k.actor, value / 2, NUMBER_GAIN);
            }
        } else if (value != 0 && (f & F_HIT)) {
            pushActionCode(k.task, k.actor, attack::hitReaction(f));
        }
    }
    // The reflector now acts as the thrower: its argument and graphic entries point at the caster,
    // with the graphics of its own entry and the summed value.
    pushActionArgs4(rt, k.ap, (int)f, value, rf.gr.g[0]);
    pushGraphicTriple(rt, k.ap, (int)f, rf.gr.g[0], rf.gr.g[1], rf.gr.g[2]);
    pushActionCode(k.task, rt, 72);
    if (k.kind != 31 && (value != 0 || (f & (F_MISS | F_DODGE)))) {
        pushActionCode(k.task, k.actor, CODE_RETURN_HOME);
        if (f & F_DODGE)
            pushActionCode(k.task, k.actor, 74);
    }
    if (f & F_FALL)
        pushActionCode(k.task, k.actor, CODE_FALL);
}

int queueThrown(const Cmd& k)
{
    clearReflection(k.m);
    COMBATANT* ac = combatantOf(k.actor);
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 135, 62});
    ac->castGraphic = CAST_FIRE + k.lvl;
    // Must be set before throwBack below, which copies it to the reflector.
    ac->spellGraphic = spellGraphicOf(k.kind, k.lvl);
    Reflection rf;
    attack::Graphics gr{};
    Cmd::Entry e;
    attack::GoneTargets gone;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::GRAPHICS, &gr); i++) {
        auto& [tp, f, v, t] = e;
        // A figure dissolving or blown away plays no later entry: the
        // caster would wait for it for ever.
        if (gone.has(tp) || dissolving(t))
            continue;
        thrownTarget(k, rf, tp, f, v, gr);
        // A reflecting target is not noted as gone, because its knock-out or fall flags tell what
        // happens to the caster and not to itself.
        if (!(f & F_REFLECT))
            gone.note(tp, f);
    }
    k.end();
    // Comes after the whole list, since both the running value and the last reflector are known
    // only then.
    throwBack(k, rf);
    startActionCodes(k.actor);
    // STAGE_RELEASE makes waitSpell free a standing reflector first. Without one the list count is
    // 0 and releaseReflector goes straight on to STAGE_WAIT.
    return STAGE_RELEASE;
}

// ---- kinds 61-63, 83 ----

void drawToCaster(const Cmd& k, ACTION* t, uint32_t f, int v)
{
    // The argument entry points from the target back to the caster and must be in place for the
    // codes pushed after it. Used where an extra position heals its own side.
    pushActionArgs(t, k.ap, (int)f, v);
    k.push(t, {178, 72});
}

// Kind 83 sends the caster running to the middle between 15 and 5 and then off the field; the
// other kinds cast from where they stand. After that they share one list. A reflecting target adds
// its value to the running sum, which the caster is given at the end.
int queueHeal(const Cmd& k)
{
    clearReflection(k.m);
    COMBATANT* ac = combatantOf(k.actor);
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT});
    if (k.kind == 83) {
        halfwayDestination(k.actor, 15, 5);
        k.push(k.actor, {CODE_FACE_DEST, CODE_RUN_TO_DEST, CODE_RECOVER, 62, 133, k.ap < POS_EXTRA_LOW ? 88 : 192});
        attack::leave(k.task, k.actor, k.ap);
    } else {
        k.push(k.actor, {135, 62});
        ac->castGraphic = CAST_HEAL + k.lvl;
    }
    Reflection rf;
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::VALUE); i++) {
        auto& [tp, f, v, t] = e;
        if (f & F_REFLECT) {
            noteReflector(k.m, rf, tp, f, v, attack::Graphics{});
            // The reflector's copy made just above keeps the fall; the entry queued for the target
            // does not.
            f &= ~F_FALL;
        }
        pushActionArgs(k.actor, tp, (int)f, v);
        k.setUp(t);
        bool extra = sameSideExtra(k.ap, tp);
        if (!extra)
            pushActionCode(k.task, t, 146);
        // Here -1 means that no style was forced and is not stored: each branch replaces it with
        // its own default, NUMBER_LOSS for F_GAIN and NUMBER_GAIN for a plain heal. F_ZERO_LABEL
        // forces style 0 in both.
        int style = (f & F_ZERO_LABEL) ? 0 : -1;
        if (f & F_ABSORB) {
            if (extra)
                drawToCaster(k, t, f, v);
            pushActionCode(k.task, t, 124);
        } else if (f & F_GAIN) {
            if (extra)
                drawToCaster(k, t, f, v);
            k.push(t, {123, 154, 30});
            setNumber(t, v, style < 0 ? NUMBER_LOSS : style);
            if (f & F_FALL)
                k.push(t, {CODE_FALL, CODE_SET_FALLEN});
        } else if (f & F_REFLECT) {
            if (extra)
                drawToCaster(k, t, f, v);
            pushActionCode(k.task, t, 122);
        } else if (extra) {
            // On this path the value travels in the argument entry alone; no number is set on the
            // target.
            drawToCaster(k, t, f, v);
        } else {
            pushActionCode(k.task, t, 155);
            setNumber(t, v, style < 0 ? NUMBER_GAIN : style);
        }
    }
    k.end();
    // The heal that was turned away goes to the caster as a gain, behind a code 0 that ends its
    // cast. Two reflecting entries of 40 and 25 give it 65.
    if (ACTION* rt = reflectorFor(k, rf, false)) {
        int value = k.m->w[MW_RUNNING];
        k.push(k.actor, {CODE_IDLE, 146, 155});
        setNumber(k.actor, value, NUMBER_GAIN);
        pushActionArgs(rt, k.ap, (int)rf.flags, value);
        pushActionCode(k.task, rt, 72);
    }
    startActionCodes(k.actor);
    return STAGE_RELEASE;
}

// ---- marks and attached effects ----

void markTarget(const Cmd& k, ACTION* t, int tp, uint32_t f)
{
    // Each kind has a code for the attempt, pushed whether or not the mark takes, and a second
    // step that is added with F_TAKES. Kinds 32 to 49 end up in the last else, with 117 and then
    // 138; kind 68 does not come here, as queueMarks sends it to hasteTarget.
    bool extra = sameSideExtra(k.ap, tp);
    bool takes = (f & F_TAKES) != 0;
    switch (k.kind) {
    case 54:
        pushActionCode(k.task, t, 143);
        if (takes)
            pushActionCode(k.task, t, 144);
        break;
    case 67:
        pushActionCode(k.task, t, extra ? 177 : 131);
        if (takes)
            pushActionCode(k.task, t, 139);
        break;
    case 86:
        pushActionCode(k.task, t, 132);
        if (takes)
            k.push(t, {CODE_SET_FALLEN, 43, CODE_FALL});
        break;
    default:
        if (inRange(k.kind, 55, 60))
            pushActionCode(k.task, t, extra ? 184 : 118);
        else if (inRange(k.kind, 64, 66))
            pushActionCode(k.task, t, extra ? 174 : 128);
        else {
            pushActionCode(k.task, t, 117);
            if (takes)
                pushActionCode(k.task, t, 138);
        }
        break;
    }
}

// Kind 68 and sub-kind 11: the target's queues start over.
void hasteTarget(const Cmd& k, ACTION* t, uint32_t f, int amount)
{
    // Whatever was queued for t before this call is lost, so further codes for the figure must be
    // pushed after it.
    clearQueues(t);
    pushActionCode(k.task, t, 145);
    if (f & F_TAKES) {
        // The speed changes at once, while the command is being queued, and not when one of the
        // codes plays.
        speedOf(t) = 8.0f;
        k.push(t, {77, 155});
        setNumber(t, amount, NUMBER_GAIN);
    }
    pushActionCode(k.task, t, CODE_FACE_FRONT);
}

int queueMarks(const Cmd& k)
{
    COMBATANT* ac = combatantOf(k.actor);
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 135, 62});
    if (k.kind == 86)
        ac->castGraphic = CAST_FIRE + k.lvl;
    else if (inRange(k.kind, 64, 66) || k.kind == 68)
        ac->castGraphic = CAST_HEAL + k.lvl;
    else
        ac->castGraphic = CAST_MARK + k.lvl;
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::FLAGS); i++) {
        auto& [tp, f, v, t] = e;
        pushActionArgs(k.actor, tp, (int)f, 0);
        k.setUp(t);
        // Clears the style of an earlier number. It has to stand before hasteTarget, which sets a
        // new one.
        combatantOf(t)->numberStyle = -1;
        // Kind 68 has one more field behind the flags. It is read here even when the effect does
        // not take, or the next entry would begin at the wrong field.
        if (k.kind == 68)
            hasteTarget(k, t, f, readMovieNumber(k.r));
        else
            markTarget(k, t, tp, f);
    }
    k.end();
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueSelf(const Cmd& k)
{
    // The text has one field here and no target list: the flags for the caster itself, or the end
    // mark, in which case the caster gets no entry of its own and just the closing one.
    int f = readMovieNumber(k.r);
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 135});
    if (f != POS_LIST_END)
        pushActionArgs(k.actor, k.ap, f, 0);
    k.end();
    pushActionCode(k.task, k.actor, 62);
    combatantOf(k.actor)->castGraphic = CAST_MARK + k.lvl;
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

// Kinds 99-104 and 114: an effect that stays on the target.
int queueAttached(const Cmd& k)
{
    bool attach = attachKind(k.kind);
    if (attach)
        k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_SPIN, CODE_FACE_FRONT, 135, 62, CODE_FACE_FRONT});
    else
        k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 135, 62});
    combatantOf(k.actor)->castGraphic = CAST_MARK + k.lvl;
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::FLAGS); i++) {
        auto& [tp, f, v, t] = e;
        pushActionArgs(k.actor, tp, (int)f, 0);
        k.setUp(t);
        pushActionCode(k.task, t, 153);
        if (f & F_TAKES) {
            pushActionCode(k.task, t, 140);
            // Kinds 99, 101, 103 and 114 get sound 253; kinds 100, 102 and 104 get 274.
            combatantOf(t)->sound1 = (!attach || k.kind % 2 == 1) ? 253 : 274;
            k.push(t, {78, CODE_WAIT_60});
        }
    }
    k.end();
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

// ---- single kinds ----

int queueKind4(const Cmd& k, int form)
{
    // The form is the lead field that queueSpell read ahead of the actor.
    combatantOf(k.actor)->attackForm = form;
    k.push(k.actor, {CODE_WAIT_TARGET, 53, 147, 68});
    attack::Graphics gr{};
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::GRAPHICS, &gr); i++) {
        auto& [tp, f, v, t] = e;
        attack::standardReaction(k.task, k.actor, k.kind, tp, f, v, gr, attack::RETURN_BAR_STANDARD);
    }
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind12(const Cmd& k)
{
    // One amount and no list: the caster is its own target, with flags 0, and shows the amount as
    // a gain.
    int amount = readMovieNumber(k.r);
    COMBATANT* ac = combatantOf(k.actor);
    k.push(k.actor, {53, CODE_FACE_FRONT, 135, 62});
    ac->castGraphic = CAST_MIDDLE + k.lvl;
    pushActionArgs(k.actor, k.ap, 0, amount);
    k.end();
    ac->sound1 = 256;
    k.push(k.actor, {78, 155});
    setNumber(k.actor, amount, NUMBER_GAIN);
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

// Target entries whose empty positions are passed over; reaction R-e.
void queueGuardedTargets(const Cmd& k, bool kind116Step)
{
    // Cmd::next cannot be used here, because it ends the list at a position without a combatant,
    // while this list goes on past one.
    attack::Graphics gr{};
    attack::GoneTargets gone;
    for (int i = 0; i < LIST_LIMIT; i++) {
        int tp = readMoviePosition(k.r);
        if (k.r.bad || tp == POS_LIST_END)
            break;
        uint32_t f = k.flags();
        int v = readMovieNumber(k.r);
        // The entry is read to its end before it can be skipped. Leaving earlier would put the
        // reader in the middle of an entry, and graphics meant to carry over to later entries
        // would be missed.
        attack::readGraphics(k.r, f, gr);
        // a figure blown away or dissolving after its fall takes no later
        // entry: its hit would turn it back from its way out
        if (!combatantAt(tp) || gone.has(tp))
            continue;
        k.m->w[MW_TARGET] = tp;
        // Pushed after the skip test, so the caster makes one step for each entry that is really
        // played.
        if (kind116Step)
            k.push(k.actor, {110, 72, 62});
        attack::standardReaction(k.task, k.actor, k.kind, tp, f, v, gr, attack::RETURN_BAR_GUARDS);
        gone.note(tp, f);
    }
}

int queueKind73(const Cmd& k, int form)
{
    // Form 0 has already gone to closeCombat in queueSpell. Another form outside 1 to 3 queues
    // nothing, leaves the list unread and goes on to the wait.
    if (form < 1 || form > 3)
        return STAGE_WAIT;
    k.m->w[MW_MAIN_ACTOR] = k.ap;
    combatantOf(k.actor)->attackForm = form;
    if (form == 1)
        k.push(k.actor, {CODE_WAIT_TARGET, CODE_THROW});
    else if (form == 2)
        k.push(k.actor, {CODE_WAIT_TARGET, CODE_THROW, 41, CODE_WAIT_21});
    else
        k.push(k.actor, {CODE_WAIT_TARGET, CODE_SHOOT});
    queueGuardedTargets(k, false);
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueRestore(const Cmd& k, int form)
{
    combatantOf(k.actor)->attackForm = form;
    k.push(k.actor, {CODE_WAIT_TARGET, 53, 156});
    // Kind 116 has two ways of casting: with digit 9 the caster makes its step once, here, before
    // the list; below 9 the step is repeated for each target by queueGuardedTargets. Kind 111 runs
    // out here and gets its way back after the list.
    if (k.kind == 106)
        k.push(k.actor, {75, CODE_WAIT_30, 89, 101});
    else if (k.kind == 111)
        k.push(k.actor, {CODE_FACE_PREPARE, CODE_RUN, CODE_RECOVER, 73, 106});
    else if (k.digit == 9)
        k.push(k.actor, {110, 62});
    queueGuardedTargets(k, k.kind == 116 && k.digit < 9);
    if (k.kind == 111)
        k.push(k.actor, {74, CODE_FACE_PREPARE, CODE_RETURN_HOME, CODE_RECOVER});
    else if (k.kind == 116)
        pushActionCode(k.task, k.actor, 62);
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind82(const Cmd& k)
{
    k.push(k.actor, {CODE_WAIT_TARGET, 53});
    // The caster is its own runner, so it takes both the run and the target entries. In sub-kind
    // 12 of kind 98 the same two calls are made for a helper.
    queueSelfDestruct(k, k.actor, k.ap);
    queueBlastTargets(k, k.actor, false);
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind97(const Cmd& k)
{
    COMBATANT* ac = combatantOf(k.actor);
    // Unlike kind 82 the caster stays on its place: there is no run, and no leaving is queued.
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 147, 135, 62});
    ac->castGraphic = CAST_FIRE + k.lvl;
    ac->sound1 = 5;
    k.push(k.actor, {78, 86, 85, 84, 87});
    queueBlastTargets(k, k.actor, false);
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind93(const Cmd& k)
{
    combatantOf(k.actor)->effectGraphic = 22338;
    k.push(k.actor, {CODE_WAIT_TARGET, 53, 66, 65});
    for (int i = 0; i < LIST_LIMIT; i++) {
        // Read directly and not through nextTarget, which would end the list at an empty position,
        // and a newcomer's position may well be empty.
        int p = readMoviePosition(k.r);
        if (k.r.bad || p == POS_LIST_END)
            break;
        TEXT_COMBATANT f{};
        readTextCombatant(k.r, f);
        // Checked before the old figure is deleted, so an entry that is cut short leaves the
        // figure on that position as it was.
        if (k.r.bad)
            break;
        if (pCombatant[p])
            deleteAction(pCombatant[p]);
        ACTION* t = createCombatant(p);
        // Stored even when it is null, so that the table does not keep pointing at the figure
        // deleted above.
        pCombatant[p] = t;
        if (!t)
            continue;
        COMBATANT* c = combatantOf(t);
        fillTextCombatant(t, p, f);
        setVariantMarks(t, variantMarksOf(f.flags));
        // Has to come before the pushes below, which would otherwise be thrown away.
        resetCombatantQueues(p);
        // The new figure starts at size 0; its queue, 78 and 52, plays its entrance.
        t->scaleX = t->scaleY = 0.0f;
        setKnownFlag(p);
        pushActionArgs(k.actor, p, 0, 0);
        c->sound1 = 204;
        k.push(t, {78, 52});
    }
    k.end();
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind107(const Cmd& k)
{
    k.push(k.actor, {CODE_WAIT_TARGET, 147, 53, 102});
    for (int i = 0; i < LIST_LIMIT; i++) {
        int tp = k.nextTarget();
        if (tp < 0)
            break;
        // The targets get no codes of their own from this kind: they appear just in the caster's
        // arguments.
        pushActionArgs(k.actor, tp, (int)k.flags(), 0);
    }
    k.end();
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueTouch(const Cmd& k)
{
    // The caster goes to its targets one after another. Each entry adds a run (left out when the
    // target is the caster), the touch, its outcome, an argument entry and code 72 to the caster's
    // queue, so the pushes of one entry must stay together.
    COMBATANT* ac = combatantOf(k.actor);
    k.push(k.actor, {CODE_WAIT_TARGET, 147});
    for (int i = 0; i < LIST_LIMIT; i++) {
        int tp = k.nextTarget();
        if (tp < 0)
            break;
        // Kind 108 has its value ahead of the flags, the reverse of the order in Cmd::next, so
        // that method does not fit here.
        int value = k.kind == 108 ? readMovieNumber(k.r) : 0;
        uint32_t f = k.flags();
        ACTION* t = combatantAt(tp);
        COMBATANT* tc = combatantOf(t);
        bool extra = sameSideExtra(k.ap, tp);
        k.setUp(t);
        if (tp != k.ap) {
            pushActionCode(k.task, t, CODE_IDLE);
            k.push(k.actor, {CODE_FACE_PREPARE, CODE_RUN, CODE_RECOVER});
        }
        pushActionCode(k.task, k.actor, 103);
        if (f & F_TAKES) {
            pushActionCode(k.task, k.actor, tp == k.ap ? 104 : 55);
            if (k.kind == 108) {
                if (extra)
                    pushActionCode(k.task, t, 178);
                else
                    k.push(t, {146, 154});
                tc->castGraphic = CAST_HEAL + k.lvl;
                setNumber(t, value, NUMBER_GAIN);
            } else {
                pushActionCode(k.task, t, extra ? 177 : 131);
            }
        } else if (k.kind == 109 && (f & F_MARKED)) {
            tc->effectGraphic = 22329;
            if (f & F_STRONG)
                pushActionCode(k.task, t, 117);
            k.push(t, {66, (f & F_STRONG) ? 48 : 30});
            pushActionCode(k.task, k.actor, 57);
        } else {
            ac->effectGraphic = 22331;
            k.push(k.actor, {66, 57});
        }
        pushActionArgs(k.actor, tp, (int)f, value);
        pushActionCode(k.task, k.actor, 72);
    }
    pushActionCode(k.task, k.actor, 53);
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind112(const Cmd& k)
{
    k.push(k.actor, {CODE_WAIT_TARGET, 53, 156, 73, 107, 108});
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::FLAGS); i++) {
        auto& [tp, f, v, t] = e;
        if (dissolving(t))
            continue;   // felled before: the lunge would stop its leave
        k.setUp(t);
        pushActionCode(k.task, t, CODE_IDLE);
        // The order matters: without F_TAKES the target goes home and the other bits are not
        // looked at. With it, F_COUNTER turns the outcome round and the caster is launched and
        // leaves; F_REACT120 and F_REACT121 come next, and with none of the three the target is
        // launched.
        if (!(f & F_TAKES)) {
            pushActionCode(k.task, t, CODE_RETURN_HOME);
        } else if (f & F_COUNTER) {
            pushActionCode(k.task, t, 119);
            k.push(k.actor, {CODE_LAUNCHED, CODE_WAIT_60, 87});
            attack::leave(k.task, k.actor, k.ap);
        } else if (f & F_REACT120) {
            pushActionCode(k.task, t, 120);
        } else if (f & F_REACT121) {
            pushActionCode(k.task, t, 121);
        } else {
            k.push(t, {CODE_LAUNCHED, CODE_WAIT_60, 87});
            attack::leave(k.task, t, tp);
        }
        pushActionArgs(k.actor, tp, (int)f, 0);
    }
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

int queueKind117(const Cmd& k)
{
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 147, 62});
    Cmd::Entry e;
    for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::FLAGS); i++) {
        auto& [tp, f, v, t] = e;
        pushActionArgs(k.actor, tp, (int)f, 0);
        k.setUp(t);
        pushActionCode(k.task, t, CODE_IDLE);
        if (f & F_TAKES) {
            pushActionCode(k.task, t, 54);
        } else {
            combatantOf(t)->effectGraphic = 22331;
            pushActionCode(k.task, t, 66);
        }
        // One pair for each target, so the caster's queue has as many of these steps as there are
        // entries.
        k.push(k.actor, {71, 72});
    }
    startActionCodes(k.actor);
    return STAGE_WAIT;
}

// Kinds 400 and 401: the list's end mark is an entry of its own.
int queueField(const Cmd& k)
{
    COMBATANT* ac = combatantOf(k.actor);
    clearReflection(k.m);
    if (k.kind == 400) {
        k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 210, 62});
        ac->castGraphic = CAST_FIRE + k.lvl;
        ac->spellGraphic = 110044 + k.lvl;
    } else {
        k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 210});
        ac->castGraphic = CAST_HEAL + k.lvl;
    }
    PositionSet named;   // targets of an earlier entry
    for (int i = 0; i < LIST_LIMIT; i++) {
        int tp = readMoviePosition(k.r);
        ACTION* t = k.r.bad ? nullptr : combatantAt(tp);
        if (!t) {
            // the cast walks up to this mark: past it lie the entries of
            // the actor's later codes, whose position 0 it would move on
            pushActionArgs4(k.actor, POS_LIST_END, 0, 0, 0);
            break;
        }
        k.m->w[MW_TARGET] = tp;
        uint32_t f = k.flags();
        if (k.kind == 401)
            k.setUp(t);
        pushActionArgs4(k.actor, tp, (int)f, 0, 0);
        // The cast moves a target named again on once: its later entry
        // waits for its own spell alone.
        bool again = k.kind == 400 && named.has(tp);
        named.add(tp);
        // On kind 400 a target named for the first time gets two codes 0, this one and the one
        // below; named again, it gets just the second.
        if (!again)
            pushActionCode(k.task, t, CODE_IDLE);
        if (k.kind == 401) {
            if (f & F_TAKES) {
                k.push(t, {CODE_WAIT_60, 206});
                pushActionArgs4(t, 110074, 30, 0, 23);
            }
            continue;
        }
        pushActionCode(k.task, t, CODE_IDLE);
        // With neither miss, dodge nor F_ZERO_LABEL the figure leaves or goes home, by F_TAKES. A
        // miss or dodge is handled below, and F_ZERO_LABEL by itself adds nothing after the code
        // 0.
        if (!(f & F_MISS) && !(f & (F_DODGE | F_ZERO_LABEL))) {
            if (f & F_TAKES)
                attack::leave(k.task, t, tp);
            else
                pushActionCode(k.task, t, CODE_RETURN_HOME);
        }
        if (f & (F_MISS | F_DODGE)) {
            pushActionCode(k.task, t, CODE_RETURN_HOME);
            if (f & F_DODGE)
                pushActionCode(k.task, t, 74);
        }
    }
    if (k.kind == 401) {
        pushActionCode(k.task, k.actor, 205);
        pushActionArgs(k.actor, 0, 1, 3);
        k.push(k.actor, {62, CODE_WAIT_60, 205});
        pushActionArgs(k.actor, 0, 1, 0);
    }
    startActionCodes(k.actor);
    // The list count was set to 0 above and this kind notes no reflector, so the release stage
    // passes on to the wait at its first call.
    return STAGE_RELEASE;
}

int queueKind402(const Cmd& k)
{
    clearReflection(k.m);
    int side = readMovieNumber(k.r);
    k.push(k.actor, {CODE_WAIT_TARGET, 53, CODE_FACE_FRONT, 135, 62});
    combatantOf(k.actor)->castGraphic = CAST_FIRE + k.lvl;
    // The text names a side and no targets: 0 stands for positions 0 to 9, another value for 10 to
    // 19. Empty positions are passed over.
    int first = side == 0 ? 0 : 10;
    for (int p = first; p < first + 10; p++) {
        if (ACTION* t = pCombatant[p]) {
            pushActionArgs(k.actor, p, 0, 0);
            pushActionCode(k.task, t, 211);
        }
    }
    startActionCodes(k.actor);
    return STAGE_RELEASE;
}

// ---- kind 98 ----

// Sub-kind 7: the target and the one in front of or behind it swap places.
void swapRow(const Cmd& k, int tp)
{
    int q = toCombatantIndex(getFrontBackPosition(tp));
    ACTION* t = combatantAt(tp);
    if (q < 0 || !t)
        return;
    // The player's own position and the acting position follow the figure to its new place;
    // waitSpell later looks the actor up by MW_ACTOR.
    if (tp == ownBattlePosition)
        ownBattlePosition = q;
    if (tp == k.m->w[MW_ACTOR])
        k.m->w[MW_ACTOR] = q;
    k.m->w[MW_POSITION_MASK] |= (int32_t)(1u << q);
    auto moveOff = [&k](ACTION* a) {
        pushActionCode(k.task, a, CODE_RETURN_HOME);
        speedOf(a) = 3.0f;
        a->colorOverride[ALPHA] = MOVE_ALPHA;
    };
    // Fetched before the swap, because swapRowPlaces changes the table entries and position q then
    // holds the other figure.
    ACTION* o = pCombatant[q];
    bool oMoves = swapRowPlaces(tp, q) != 0;
    // The entries name the new places: if 2 and 7 are partners and 2 is the target, 7 is pushed
    // for it and then 2 for the partner, if that one moves. faceSwapped reads them when the
    // command is over.
    pushActionArgs(k.actor, q, 0, 0);
    combatantOf(t)->sound1 = 210;
    pushActionCode(k.task, t, 78);
    moveOff(t);
    if (oMoves) {
        pushActionArgs(k.actor, tp, 0, 0);
        moveOff(o);
    }
}

// Handles the sub-kinds whose entries carry flags. The caster's argument entry and the set-up are
// common to them; sub-kind 14 gets no more than that, as none of the branches takes it.
void fieldSkillTarget(const Cmd& k, int sub, int tp, uint32_t f)
{
    ACTION* t = combatantAt(tp);
    COMBATANT* tc = combatantOf(t);
    bool takes = (f & F_TAKES) != 0;
    pushActionArgs(k.actor, tp, (int)f, 0);
    k.setUp(t);
    if (sub <= 5) {
        pushActionCode(k.task, t, 117);
        if (takes) {
            // Kept on the target, because code 138 is the same for sub-kinds 0 to 5 and the
            // target's kind and digit do not tell them apart.
            tc->subKind = sub;
            pushActionCode(k.task, t, 138);
        }
    } else if (sub == 9) {
        pushActionCode(k.task, t, 132);
        if (takes)
            k.push(t, {CODE_SET_FALLEN, 43, CODE_FALL});
    } else if (sub == 10) {
        pushActionCode(k.task, t, sameSideExtra(k.ap, tp) ? 177 : 131);
        if (takes)
            pushActionCode(k.task, t, 139);
    } else if (sub == 11) {
        // Sub-kind 11 has its amount behind the flags. It is read as an argument, so it is
        // consumed even when the effect does not take.
        hasteTarget(k, t, f, readMovieNumber(k.r));
    }
}

void fieldSkillPlain(const Cmd& k, int sub, int tp)
{
    ACTION* t = combatantAt(tp);
    COMBATANT* tc = combatantOf(t);
    // Must come before the argument push below: swapRow pushes entries with the new places itself.
    if (sub == 7) {
        swapRow(k, tp);
        return;
    }
    pushActionArgs(k.actor, tp, 0, 0);
    if (sub == 6) {
        k.setUp(t);
        tc->sound1 = 288;
        tc->effectGraphic = 22404;
        tc->sound2 = 168;
        k.push(t, {78, 81, 66, 79, 54});
        return;
    }
    // A fallen figure loses what it still had queued and stands in code 0, so the codes below come
    // first.
    if (tc->statusFlags & CST_FALLEN)
        clearQueues(t);
    if (tp == getFrontBackPosition(ownBattlePosition)) {
        pushActionArgs(t, -2, 0, 0);
        pushActionCode(k.task, t, 216);
    }
    tc->sound1 = 205;
    k.push(t, {78, 51, CODE_LEAVE});
}

// Sub-kinds 12 and 13: the helper h does the work.
void fieldSkillHelper(const Cmd& k, int sub, int hp)
{
    ACTION* h = combatantAt(hp);
    // The caster and MW_PARTNER both keep the helper's position. The targets go into the helper's
    // argument list, not the caster's, which is why waitSpell leaves these sub-kinds out of
    // startUnplayedTargets.
    combatantOf(k.actor)->partner = hp;
    k.m->w[MW_PARTNER] = hp;
    if (sub == 12) {
        queueSelfDestruct(k, h, hp);
        queueBlastTargets(k, h, true);
    } else {
        halfwayDestination(h, 15, 5);
        k.push(h, {CODE_FACE_DEST, CODE_RUN_TO_DEST, CODE_RECOVER, 62, 133, 88});
        attack::leave(k.task, h, hp);
        Cmd::Entry e;
        for (int i = 0; i < LIST_LIMIT && k.next(e, Cmd::VALUE); i++) {
            auto& [tp, f, v, t] = e;
            pushActionArgs4(h, tp, (int)f, v, 0);
            k.setUp(t);
            // As a target the caster already has its cast in the queue, so a code 0 comes before
            // the heal.
            if (tp == k.ap)
                pushActionCode(k.task, t, CODE_IDLE);
            k.push(t, {146, 155});
            setNumber(t, v, NUMBER_GAIN);
        }
    }
    pushActionArgs(h, -1, 0, 0);
    pushActionCode(k.task, h, 72);
}

int queueKind98(const Cmd& k, int fp)
{
    int sub = readMovieNumber(k.r);
    k.m->w[MW_SUB_KIND] = sub;
    // the actor field comes behind the sub-kind
    int ap = readMoviePosition(k.r);
    ACTION* actor = combatantAt(ap);
    // without its helper a two-part skill has nothing to play
    int hp = sub == 12 || sub == 13 ? readMoviePosition(k.r) : POS_NONE;
    // Tested before a figure is changed or given codes, so returning 0 leaves nothing half queued.
    if (k.r.bad || !actor || ((sub == 12 || sub == 13) && !combatantAt(hp)))
        return 0;
    // The Cmd passed in has no actor, as queueSpell branches here before reading one. This copy
    // carries the actor, and the target loops below must use it and not k.
    Cmd a{k.task, k.m, k.r, k.kind, k.digit, k.lvl, ap, actor};
    a.m->w[MW_ACTOR] = ap;
    attack::setUpActor(actor, k.kind, k.digit, fp);
    COMBATANT* ac = combatantOf(actor);
    ac->subKind = sub;
    a.push(actor, {CODE_WAIT_TARGET, 53, CODE_SPIN, CODE_FACE_FRONT, 135, 62});
    ac->castGraphic = CAST_MARK + k.lvl;
    if (sub == 12 || sub == 13)
        fieldSkillHelper(a, sub, hp);
    else if (inRange(sub, 0, 5) || inRange(sub, 9, 11) || sub == 14) {
        for (int i = 0; i < LIST_LIMIT; i++) {
            int tp = a.nextTarget();
            if (tp < 0)
                break;
            // The flags are read while the arguments are evaluated, so before the body runs and
            // reads the amount of sub-kind 11.
            fieldSkillTarget(a, sub, tp, a.flags());
        }
        a.end();
    } else if (inRange(sub, 6, 8)) {
        for (int i = 0; i < LIST_LIMIT; i++) {
            int tp = a.nextTarget();
            if (tp < 0)
                break;
            // Sub-kinds 6 to 8 have positions alone in their list; reading flags here would
            // swallow the next position.
            fieldSkillPlain(a, sub, tp);
        }
        a.end();
    }
    startActionCodes(actor);
    return STAGE_WAIT;
}

// ---- waits ----

// The reflector stands in code 1 until every other listed target has
// played its hit and the actor waits for the spell to come back.
void releaseReflector(MOVIE_ACTION* m)
{
    // With three listed, the first two must have come back to code 0 and the last must stand in
    // CODE_STAND, which gives done = 3. A figure that is gone counts as done, so it cannot hold up
    // the release. The actor must be in one of those two codes as well.
    int n = m->w[MW_LIST_COUNT];
    if (n <= 0 || n > REFLECT_LIST) {
        m->w[MW_STAGE] = STAGE_WAIT;
        return;
    }
    int done = 0;
    for (int i = 0; i < n - 1; i++) {
        ACTION* t = combatantAt(m->w[MW_LIST + i]);
        if (!t || t->state == CODE_IDLE)
            done++;
    }
    ACTION* last = combatantAt(m->w[MW_LIST + n - 1]);
    if (!last || last->state == CODE_STAND)
        done++;
    ACTION* actor = combatantAt(m->w[MW_ACTOR]);
    if (done < n || (actor && actor->state != CODE_IDLE && actor->state != CODE_STAND))
        return;
    // Steps the reflector from CODE_STAND to the next code that reflectorFor queued, which begins
    // the throw back.
    if (last)
        nextActionCode(last);
    m->w[MW_STAGE] = STAGE_WAIT;
}

bool notFallen(ACTION* t)
{
    COMBATANT* c = combatantOf(t);
    return c && !(c->statusFlags & CST_FALLEN);
}

// Sub-kind 7: every figure the swap moved turns to the field.
void faceSwapped(ACTION* actor)
{
    COMBATANT* c = combatantOf(actor);
    if (!c)
        return;
    // Goes by the caster's argument entries, which swapRow filled with the new places, up to the
    // closing -1. Fallen figures and those being blown away keep their direction.
    for (int i = 0; i < COMBATANT_QUEUE; i++) {
        int p = c->args[i].target;
        if (p == -1)
            break;
        ACTION* t = combatantAt(p);
        if (t && t->action != MOTION_FALLEN && t->state != CODE_BLOWN_AWAY)
            faceFront(t);
    }
}

// The cast of a field skill starts only a helper: the figures its entries
// name that were given codes and never started go once the cast is over.
void startUnplayedTargets(ACTION* actor)
{
    COMBATANT* c = combatantOf(actor);
    if (!c || c->busy)
        return;
    for (int i = 0; i < COMBATANT_QUEUE; i++) {
        int p = c->args[i].target;
        if (p == -1)
            break;
        ACTION* t = combatantAt(p);
        COMBATANT* tc = combatantOf(t);
        // Busy, in code 0 and with no code read yet means that codes were queued and not started.
        // The codeRead test keeps a figure that is already part of the way through its queue from
        // being started again.
        if (tc && tc->busy && t->state == CODE_IDLE && tc->codeRead == 0)
            startActionCodes(t);
    }
}

void restorePose(ACTION* actor)
{
    COMBATANT* c = combatantOf(actor);
    if (!c)
        return;
    faceFront(actor);
    c->holdCount = 0;
    actor->flags &= ~(uint32_t)ACT_NO_SPRITE;
    // Which flag is cleared depends on the renderer in use: ACT_HALF_ALPHA under Direct3D,
    // ACT_ODD_FRAMES otherwise.
    actor->flags &= ~(uint32_t)(isDirect3DActive() ? ACT_HALF_ALPHA : ACT_ODD_FRAMES);
}

}   // namespace

// Must name the same kinds as the branches of queueSpell. A kind added here without a branch there
// would fall through to queueKind402.
bool isSpellKind(int k)
{
    return k == 4 || k == 12 || thrownKind(k) || markKind(k) || selfKind(k) || healKind(k) || k == 73 || k == 82 ||
           k == 93 || k == 97 || k == 98 || attachKind(k) || restoreKind(k) || inRange(k, 107, 109) || k == 112 ||
           k == 114 || k == 117 || inRange(k, 400, 402);
}

int queueSpell(ACTION* task, MovieReader& r, int kind, int digit, int fp)
{
    MOVIE_ACTION* m = movieOf(task);
    int lvl = effectLevelStep(digit);
    // the form, or a field of no use here
    int lead = kind >= 400 && kind <= 401 ? 0 : readMovieNumber(r);
    // Kind 98 branches off before the actor is read, because its sub-kind stands ahead of the
    // actor field.
    if (kind == 98) {
        Cmd sub{task, m, r, kind, digit, lvl, POS_NONE, nullptr};
        return queueKind98(sub, fp);
    }
    if (kind == 73 && lead == 0) {
        attack::closeCombat(task, r, kind, digit, fp);
        return STAGE_WAIT;
    }
    int ap = readMoviePosition(r);
    ACTION* actor = combatantAt(ap);
    m->w[MW_ACTOR] = m->w[MW_MAIN_ACTOR] = ap;
    if (r.bad || !actor)
        return 0;   // nothing to play: the command ends
    if (dissolving(actor) || actor->state == CODE_BLOWN_AWAY)
        return 0;   // on its way out it casts no more: its targets would wait for ever
    Cmd k{task, m, r, kind, digit, lvl, ap, actor};
    if (kind == 73) {
        // Kind 73 records just kind and digit on its actor and does not go through
        // attack::setUpActor.
        if (COMBATANT* c = combatantOf(actor)) {
            c->actionKind = kind;
            c->kindDigit = digit;
        }
    } else {
        attack::setUpActor(actor, kind, digit, fp);
    }
    if (kind == 4)
        return queueKind4(k, lead);
    if (kind == 12)
        return queueKind12(k);
    if (thrownKind(kind))
        return queueThrown(k);
    if (markKind(kind))
        return queueMarks(k);
    if (selfKind(kind))
        return queueSelf(k);
    if (healKind(kind))
        return queueHeal(k);
    if (kind == 73)
        return queueKind73(k, lead);
    if (kind == 82)
        return queueKind82(k);
    if (kind == 93)
        return queueKind93(k);
    if (kind == 97)
        return queueKind97(k);
    if (attachKind(kind) || kind == 114)
        return queueAttached(k);
    if (restoreKind(kind))
        return queueRestore(k, lead);
    if (kind == 107)
        return queueKind107(k);
    if (kind == 108 || kind == 109)
        return queueTouch(k);
    if (kind == 112)
        return queueKind112(k);
    if (kind == 117)
        return queueKind117(k);
    if (kind == 400 || kind == 401)
        return queueField(k);
    return queueKind402(k);
}

int waitSpell(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    // Returns 0 even on the call that moves the stage on, so the targets are first looked at one
    // call later.
    if (m->w[MW_STAGE] == STAGE_RELEASE) {
        releaseReflector(m);
        return 0;
    }
    int kind = m->w[MW_KIND];
    ACTION* actor = combatantAt(m->w[MW_ACTOR]);
    if (kind == 98 && m->w[MW_SUB_KIND] != 12 && m->w[MW_SUB_KIND] != 13)
        startUnplayedTargets(actor);
    // The code below runs once, after the targets are home. Kind 68 passes 1 here, the other kinds
    // 0.
    if (!sendTargetsHome(task, kind == 68 ? 1 : 0))
        return 0;
    // These kinds end without a change to the caster's pose.
    if (thrownKind(kind) || inRange(kind, 400, 402))
        return 1;
    if (kind == 73) {
        // Uses MW_MAIN_ACTOR and not the actor looked up above.
        ACTION* main = combatantAt(m->w[MW_MAIN_ACTOR]);
        if (notFallen(main))
            faceFront(main);
    } else if (kind == 98 && m->w[MW_SUB_KIND] == 7) {
        faceSwapped(actor);
    } else if (kind == 112) {
        if (notFallen(actor)) {
            faceFront(actor);
            combatantOf(actor)->trailOn = 0;
        }
    } else if (restoreKind(kind)) {
        restorePose(actor);
    } else if (actor) {
        faceFront(actor);
    }
    return 1;
}
