/*
 * Turns commands of the battle text into code queues on the figures' tasks, then watches those
 * queues run out over later frames. Each run function is a state machine kept in the words of its
 * MOVIE_ACTION: the first stage reads the text from MW_READ, queues codes with their arguments and
 * stores the advanced read position, and later stages poll until the figures are done. Figures
 * work on their own once started and are tied together by idle codes, at which one waits until
 * another figure or the task lets it go. A command that cannot be carried out must still reach
 * endActionCommand.
 */
#include "battle/combined.h"

#include <array>

#include "battle/actiontask.h"
#include "battle/attack.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/numbers.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/ridepair.h"
#include "core/log.h"
#include "core/tokens.h"
#include "graphics/anim.h"
#include "graphics/graphicnumber.h"
#include "graphics/palette.h"
#include "platform/random.h"

using namespace attack;

namespace {

// A test against this mask asks for either of the two bits, so one of them alone is enough.
constexpr uint32_t F_HIT = 0x1 | 0x2;
constexpr uint32_t F_KNOCKOUT = 0x40;
// Hits that neither add to the running value nor repeat the strike.
constexpr uint32_t F_OWN_VALUE = HIT_COUNTER | HIT_HEAL | HIT_GUARD;
// The last hit of these shows no combo banner.
constexpr uint32_t F_NO_BANNER = HIT_SPARK_PLAIN | HIT_SPARK_ALT;
constexpr int COMBINED_MAX = 20;   // the task's position list
constexpr int CODE_ARRIVED = 70;   // raises the task's progress
constexpr int CODE_COUNTERED = 125;
constexpr int CODE_HEALED = 126;
constexpr int CODE_GUARDED = 127;
constexpr int VARIANT_FIRST_BIT = 24;   // status bits 0x1000000-0x8000000

enum CombinedStage : int {
    CMB_READ = 0,
    CMB_GATHER = 1,   // every attacker walks up
    CMB_STRIKE = 2,   // released one after the other
    CMB_HOME = 3,
};

enum PetStage : int {
    PET_READ = 0,
    PET_WAIT = 1,
    PET_WAIT_PARTNER = 2,   // the pet's place is still busy
};

enum PetCode : int {
    CODE_CAST = 65,
    CODE_LABEL = 66,
    CODE_SHRINK = 51,
    CODE_GROW = 52,
    CODE_TURN_TO_PARTNER = 39,
    CODE_SOUND = 78,
    CODE_PET_GAUGE = 216,
};
constexpr int PET_GONE_LABEL = 22339;
constexpr int PET_OUT_LABEL = 22338;
constexpr int PET_GONE_SOUND = 205;
constexpr int PET_OUT_SOUND = 204;
constexpr int PET_GAUGE_RECALL = -2;   // the entry of code 216

enum NewCombatantCode : int {
    CODE_RELEASE = 71,
    CODE_POP = 72,
    CODE_ALPHA_ON = 162,
    CODE_ALPHA_OFF = 163,
    CODE_FADE_IN = 166,
    CODE_FADE_OUT = 167,
    CODE_FADE_OUT_SLOW = 168,
    CODE_PALETTE = 169,
    CODE_IMAGE_IN = 170,
    CODE_IMAGE_OUT = 171,
};
enum Appearance : int {
    APPEAR_FADE = 1,
    APPEAR_RUN_IN = 2,
};
constexpr int SUMMON_PALETTE = 13;
constexpr int PALETTE_FADE = 40;
constexpr int FLASH_FRAMES = 150;
constexpr int NAME_BOX_STYLE = 4;
constexpr int NAME_BOX_FRAMES = 100;
constexpr uint8_t ALPHA = 3;

// The palette the figure asked for when it came, asked for again when it goes.
int32_t& paletteWord(ACTION* t) { return t->work3; }

// An empty place counts as not busy, so a stage waiting for a figure that has gone moves on
// instead of waiting forever.
bool busyAt(int position)
{
    COMBATANT* c = combatantOf(combatantAt(position));
    return c && c->busy == 1;
}

void faceFrontAt(int position)
{
    if (ACTION* t = combatantAt(position))
        faceFront(t);
}

void emptyCodeQueue(COMBATANT* c)
{
    // The empty state differs from the other two queues: here the write index starts one below the
    // read index, there both start at 0. The -1 in the first slot marks the end.
    c->codeRead = 0;
    c->codeWrite = -1;
    c->codes[0] = -1;
}

void emptyArgQueue(COMBATANT* c)
{
    c->argRead = c->argWrite = 0;
    c->args[0].target = -1;
}

void emptyValueQueue(COMBATANT* c)
{
    c->valueRead = c->valueWrite = 0;
    c->values[0] = -1;
}

// Takes the pointer by reference and clears it, so the owner never keeps the address of a deleted
// task. Null is allowed.
void dropTask(ACTION*& t)
{
    if (t)
        deleteAction(t);
    t = nullptr;
}

// A figure leaves the table together with the tasks it owns.
void deleteCombatantTask(int position)
{
    ACTION* t = pCombatant[position];
    COMBATANT* c = combatantOf(t);
    if (!c)
        return;
    // The owned tasks go before the figure, because their pointers are read through c, which is
    // reached through t and must not be used once t is deleted.
    for (ACTION** owned :
         {&c->statusMarkTask, &c->companionTask, &c->flatMarkTask, &c->linkTask, &c->extraTask, &c->effectTask,
          &c->auraTask0, &c->auraTask1, &c->auraTask2, &c->auraTask3, &c->secondSprite, &c->riderSprite})
        dropTask(*owned);
    deleteAction(t);
    pCombatant[position] = nullptr;
}

// ---- the combined attack ----

struct COMBINED_ENTRY {
    int position;
    uint32_t flags;
    int value;
    Graphics gr;
    uint32_t passedBefore;   // values of fallen attackers passed over just before it
};

// The attackers up to the end mark or the first empty place. A fallen
// figure, or one dissolving away, strikes no more: its entry is passed
// over, but its value still counts in the running total from there on.
int readAttackers(MovieReader& r, std::array<COMBINED_ENTRY, COMBINED_MAX>& list)
{
    // gr lives outside the loop on purpose: whatever readGraphics leaves untouched for an entry
    // carries over from the entry before it, even from one that was passed over.
    Graphics gr{};
    int n = 0;
    uint32_t passed = 0;
    while (n < COMBINED_MAX) {
        int a = readMoviePosition(r);
        if (r.bad || a == POS_LIST_END || !combatantAt(a))
            break;
        // n advances only for an entry that is kept, so a half-read or passed-over one is
        // overwritten or lies beyond the returned count.
        COMBINED_ENTRY& e = list[n];
        e.position = a;
        e.flags = (uint32_t)readMovieNumber(r);
        e.value = readMovieNumber(r);
        readGraphics(r, e.flags, gr);
        e.gr = gr;
        if (r.bad)
            break;
        if ((combatantOf(combatantAt(a))->statusFlags & CST_FALLEN) || dissolving(combatantAt(a))) {
            // With plain hits of 10, 20 and 30 where the second attacker has fallen, the third
            // entry gets passedBefore 20. The running total then goes 10, 30, 60, as if all three
            // had struck. A fallen entry behind the last kept one adds to nobody.
            if (!(e.flags & F_OWN_VALUE))
                passed += (uint32_t)e.value;
            continue;
        }
        e.passedBefore = passed;
        passed = 0;
        n++;
    }
    return n;
}

// Queues one attacker's whole part: walk up, wait, strike, own reaction if countered, way home.
// For counters, heals and guards it also appends a reaction and an idle to the target's queue, so
// the order of calls fixes the order of the target's reactions.
void queueAttacker(ACTION* task, MOVIE_ACTION* m, ACTION* t, const COMBINED_ENTRY& e)
{
    int target = m->w[MW_TARGET];
    ACTION* a = combatantAt(e.position);
    COMBATANT* ac = combatantOf(a);
    uint32_t f = e.flags;
    bool adds = !(f & F_OWN_VALUE);
    ac->actionKind = -1;
    int value = e.value;
    // The sums are done unsigned, so a huge value from the text wraps around instead of
    // overflowing a signed int.
    m->w[MW_RUNNING] = (int32_t)((uint32_t)m->w[MW_RUNNING] + e.passedBefore);
    if (adds) {
        m->w[MW_RUNNING] = (int32_t)((uint32_t)m->w[MW_RUNNING] + (uint32_t)e.value);
        // An adding hit is handed the total so far, not its own value: hits of 30 and 45 give the
        // attackers 30 and 75. An own-value hit keeps the number from the text and leaves the
        // total alone.
        value = m->w[MW_RUNNING];
    }
    pushActionArgs4(a, target, (int)f, value, e.gr.g[0]);
    // The list cannot overflow: the count starts at 0 in queueCombined and readAttackers hands
    // over at most COMBINED_MAX entries.
    m->w[MW_LIST + m->w[MW_LIST_COUNT]] = e.position;
    m->w[MW_LIST_COUNT] += 1;
    // CODE_ARRIVED must come before CODE_IDLE, since the gather stage counts arrivals while the
    // attackers stand idle. CODE_STRIKE is queued behind the idle and so waits for
    // releaseAttackers.
    pushCodes(task, a, {CODE_WAIT_TARGET, CODE_FACE_PREPARE, CODE_RUN, CODE_RECOVER, CODE_ARRIVED, CODE_IDLE});
    pushGraphicTriple(a, target, (int)f, e.gr.g[0], e.gr.g[1], e.gr.g[2]);
    pushActionCode(task, a, CODE_STRIKE);
    if (adds)
        ac->repeatHit = 1;
    // With a counter it is the attacker who is knocked out; the target only plays its countering
    // part.
    if ((f & F_KNOCKOUT) && (f & F_HIT) && (f & HIT_COUNTER)) {
        knockOut(task, a, e.position);
        pushCodes(task, t, {CODE_COUNTERED, CODE_IDLE});
    } else if (!(f & F_KNOCKOUT) && e.value != 0 && (f & F_HIT)) {
        // Guard is tested before heal and heal before counter, so with several of these bits set
        // the first one wins. A value of 0 queues no reaction at all.
        if (f & HIT_GUARD) {
            pushCodes(task, t, {CODE_GUARDED, CODE_IDLE});
        } else if (f & HIT_HEAL) {
            pushCodes(task, t, {CODE_HEALED, CODE_IDLE});
        } else if (f & HIT_COUNTER) {
            pushActionCode(task, a, hitReaction(f));
            pushCodes(task, t, {CODE_COUNTERED, CODE_IDLE});
        }
    }
    // An attacker felled by a counter goes home and falls there, in place of the usual recovery.
    if ((f & HIT_FELLS) && (f & HIT_COUNTER))
        pushCodes(task, a, {CODE_RETURN_HOME, CODE_FALL});
    else
        pushCodes(task, a, {CODE_FACE_PREPARE, CODE_RETURN_HOME, CODE_RECOVER});
    startActionCodes(a);
    // Overwritten by each entry, so after the loop it names the last attacker. queueTargetEnd and
    // the combo banner rely on that.
    m->w[MW_MAIN_ACTOR] = e.position;
}

// What the last hit does to the target.
void queueTargetEnd(ACTION* task, MOVIE_ACTION* m, ACTION* t, const COMBINED_ENTRY& last)
{
    uint32_t f = last.flags;
    int target = m->w[MW_TARGET];
    // After an own-value hit the target gets no further reaction. Its queue ends in an idle,
    // either the first one or the one behind its last reaction, and no later attacker is left to
    // end that wait.
    if (f & F_OWN_VALUE) {
        // its last queued code becomes the end of its queue
        setActionCodeAt(task, t, -1, combatantOf(t)->codeWrite - 1);
        return;
    }
    if ((f & F_KNOCKOUT) && (f & F_HIT))
        knockOut(task, t, target);
    else if (!(f & F_KNOCKOUT) && last.value != 0 && (f & F_HIT))
        pushActionCode(task, t, hitReaction(f));
    // The target may itself be the last attacker. Its way home and any fall are then already in
    // its queue from queueAttacker and must not be queued twice.
    bool notMain = target != m->w[MW_MAIN_ACTOR];
    if ((last.value != 0 || (f & HIT_MISS)) && notMain)
        pushActionCode(task, t, CODE_RETURN_HOME);
    if ((f & HIT_FELLS) && notMain)
        pushActionCode(task, t, CODE_FALL);
}

void queueCombined(ACTION* task, MOVIE_ACTION* m)
{
    // Kept apart from r.pos because takeRidingPairs is given the start of the fields, while
    // MW_READ moves on behind them.
    const int fields = m->w[MW_READ];
    MovieReader r{battleMovieText, fields, false};
    m->w[MW_PROGRESS] = 0;
    m->w[MW_LIST_COUNT] = 0;
    m->w[MW_RUNNING] = 0;
    int target = readMoviePosition(r);
    ACTION* t = combatantAt(target);
    std::array<COMBINED_ENTRY, COMBINED_MAX> list{};
    int count = t ? readAttackers(r, list) : 0;
    if (!t || count == 0) {
        // nothing would ever release the target
        logOnce("battle: combined attack without target or attackers ended");
        endActionCommand(task);
        return;
    }
    m->w[MW_TARGET] = target;
    // This idle has to be the first code, ahead of any reaction that queueAttacker adds, so the
    // target stands still while the attackers walk up.
    pushActionCode(task, t, CODE_IDLE);
    for (int i = 0; i < count; i++)
        queueAttacker(task, m, t, list[i]);
    // queueAttacker set repeatHit on every adding attacker. The last one has no strike after it,
    // so its mark is taken back here.
    combatantOf(combatantAt(m->w[MW_MAIN_ACTOR]))->repeatHit = 0;
    m->w[MW_TARGET_FLAGS] = (int)list[count - 1].flags;
    queueTargetEnd(task, m, t, list[count - 1]);
    m->w[MW_READ] = r.pos;
    takeRidingPairs(task, fields);
    m->w[MW_STAGE] = CMB_GATHER;
}

// Each attacker in list order as soon as the one before it has struck; one
// that is gone is passed over.
void releaseAttackers(MOVIE_ACTION* m, int count)
{
    // Progress counts finished strikes in this stage. At 0 the first attacker may go, which makes
    // released 1 and stops the loop; when its strike raises progress to 1, the second may go.
    int& released = m->w[MW_RELEASED];
    while (released < count && released <= m->w[MW_PROGRESS]) {
        ACTION* a = combatantAt(m->w[MW_LIST + released]);
        // An attacker that has not come to its idle yet cannot be let go. Returning without
        // counting it means the next frame tries the same one again.
        if (a && a->state != CODE_IDLE)
            return;
        if (a)
            nextActionCode(a);
        released++;
    }
}

// A let-go attacker that played all its codes without its strike counting
// holds nobody up.
bool attackerDone(const MOVIE_ACTION* m, int index)
{
    COMBATANT* c = combatantOf(combatantAt(m->w[MW_LIST + index]));
    return index < m->w[MW_RELEASED] && (!c || c->busy == 0);
}

}   // namespace

void runCombinedAttack(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    // Read before the switch, so it is out of date during the read stage, which does not use it.
    // From the gather stage on it holds the final count.
    int count = m->w[MW_LIST_COUNT];
    switch (m->w[MW_STAGE]) {
    case CMB_READ: queueCombined(task, m); break;
    case CMB_GATHER: {
        // A figure that has vanished never reports its arrival, so empty places are added to the
        // progress: of four attackers, three arrived and one gone are enough.
        int gone = 0;
        for (int i = 0; i < count; i++)
            if (!combatantAt(m->w[MW_LIST + i]))
                gone++;
        if (m->w[MW_PROGRESS] + gone >= count) {
            // The same counter serves two stages, arrivals before and strikes from here on, so it
            // must go back to 0 before the first release.
            m->w[MW_PROGRESS] = 0;
            m->w[MW_RELEASED] = 0;
            m->w[MW_STAGE] = CMB_STRIKE;
        }
        break;
    }
    case CMB_STRIKE:
        releaseAttackers(m, count);
        // Counting a finished attacker may allow the next release, and that one may be gone too.
        // Releasing inside the loop clears a row of missing attackers within one frame.
        while (m->w[MW_PROGRESS] < count && attackerDone(m, m->w[MW_PROGRESS])) {
            m->w[MW_PROGRESS] += 1;
            releaseAttackers(m, count);
        }
        // The last strike is not waited for: with three attackers, two strikes counted and all
        // three let go is enough, so the banner can come up during the last strike.
        if (m->w[MW_PROGRESS] >= count - 1 && m->w[MW_RELEASED] >= count) {
            if (!((uint32_t)m->w[MW_TARGET_FLAGS] & F_NO_BANNER) && count >= 2)
                showComboBanner(count, m->w[MW_MAIN_ACTOR]);
            m->w[MW_STAGE] = CMB_HOME;
        }
        break;
    default:
        if (!sendTargetsHome(task, 0))
            break;
        if (ACTION* t = combatantAt(m->w[MW_TARGET]); t && !(combatantOf(t)->statusFlags & CST_FALLEN))
            faceFront(t);
        // a dodge with after-images leaves them on: a later one would
        // take the target for dodging already and never move it on
        if (COMBATANT* tc = combatantOf(combatantAt(m->w[MW_TARGET])))
            tc->trailOn = 0;
        endActionCommand(task);
        break;
    }
}

// ---- a figure from the text ----

void readTextCombatant(MovieReader& r, TEXT_COMBATANT& out)
{
    readMovieText(r, out.name, sizeof out.name);
    out.graphic = readMovieNumber(r);
    out.level = readMovieNumber(r);
    out.lp = readMovieNumber(r);
    out.maxLp = readMovieNumber(r);
    out.fp = readMovieNumber(r);
    out.maxFp = readMovieNumber(r);
    out.flags = (uint32_t)readMovieNumber(r);
}

// Overwrites the values of whoever held the figure before, including all status and side flags.
// The home point is only read here, so it must be set beforehand.
void fillTextCombatant(ACTION* t, int position, const TEXT_COMBATANT& f)
{
    COMBATANT* c = combatantOf(t);
    if (!c)
        return;
    copyTextCut(t->charaText + CHARA_NAME, f.name, TEXT_NAME_SIZE);
    t->animNo = replaceSpriteNo(f.graphic);
    t->level = f.level;
    t->lp = f.lp;
    t->maxLp = f.maxLp;
    t->fp = f.fp;
    t->maxFp = f.maxFp;
    c->statusFlags = f.flags;
    c->sideFlags = 0;
    emptyCodeQueue(c);
    // The position is kept twice, as float and as integer, and both are set so that they agree
    // from the first frame.
    posX(t) = (float)c->homeX;
    posY(t) = (float)c->homeY;
    t->x = c->homeX;
    t->y = c->homeY;
    c->position = position;
    t->state = CODE_IDLE;
}

namespace {

// ---- the pet called out or back ----

void queuePetCommand(ACTION* task, MOVIE_ACTION* m)
{
    // Reading goes on behind the owner's position, which runPetCommand has already taken. Any wait
    // for the partner's place lies between the two reads.
    MovieReader r{battleMovieText, m->w[MW_READ], false};
    int owner = m->w[MW_ACTOR];
    int p = m->w[MW_PARTNER];
    ACTION* o = combatantAt(owner);
    // Checked again although the read stage did so, because the owner may have left during the
    // frames spent in PET_WAIT_PARTNER.
    if (!o) {
        logOnce("battle: pet command of an empty place ended");
        endActionCommand(task);
        return;
    }
    COMBATANT* oc = combatantOf(o);
    pushActionCode(task, o, CODE_TURN_TO_PARTNER);
    oc->partner = p;
    int flag = readMovieNumber(r);
    int value = readMovieNumber(r);
    // Only the player's own figure touches the gauge. Calling the pet back always does; calling it
    // out does so unless the value is -1.
    if (owner == ownBattlePosition && (flag == 0 || value != -1)) {
        pushActionArgs(o, PET_GAUGE_RECALL, 0, 0);
        pushActionCode(task, o, CODE_PET_GAUGE);
    }
    pushActionArgs(o, p, 0, 0);
    if (flag == 0) {
        oc->effectGraphic = PET_GONE_LABEL;
        pushCodes(task, o, {CODE_LABEL, CODE_CAST});
        if (ACTION* pet = combatantAt(p)) {
            COMBATANT* pc = combatantOf(pet);
            // A fallen pet may still hold codes and arguments from earlier. They are thrown away
            // so that the recall codes stand first in its queue.
            if (pc->statusFlags & CST_FALLEN) {
                emptyCodeQueue(pc);
                emptyArgQueue(pc);
                emptyValueQueue(pc);
            }
            pc->sound1 = PET_GONE_SOUND;
            pushCodes(task, pet, {CODE_SOUND, CODE_SHRINK, CODE_LEAVE});
        }
    } else {
        TEXT_COMBATANT f{};
        readTextCombatant(r, f);
        ACTION* pet = combatantAt(p);
        // A figure already on the place is reused and filled anew; only an empty place gets a new
        // one.
        if (!pet && (pet = createCombatant(p)))
            pCombatant[p] = pet;
        if (pet) {
            fillTextCombatant(pet, p, f);
            // The four bits from bit 24 on are moved down: flags of 0x5000000 give 5.
            setVariantMarks(pet, (int)((f.flags >> VARIANT_FIRST_BIT) & 0xf));
            // Starts with no size, so the pet is not seen at full size before its queued CODE_GROW
            // runs.
            pet->scaleX = pet->scaleY = 0.0f;
            setKnownFlag(p);
            combatantOf(pet)->sound1 = PET_OUT_SOUND;
        }
        oc->effectGraphic = PET_OUT_LABEL;
        pushCodes(task, o, {CODE_LABEL, CODE_CAST});
        pushCodes(task, pet, {CODE_SOUND, CODE_GROW});
    }
    pushActionArgs(o, -1, 0, 0);
    // Only the owner is started. The pet's codes stay queued until the owner's cast lets it go, or
    // until startForgottenPet does.
    startActionCodes(o);
    m->w[MW_READ] = r.pos;
    m->w[MW_STAGE] = PET_WAIT;
}

// The owner's cast lets the pet go on its hit frame; a cast without one
// (a figure without that motion) would leave it waiting: it goes once the
// owner is done.
void startForgottenPet(const MOVIE_ACTION* m)
{
    ACTION* pet = combatantAt(m->w[MW_PARTNER]);
    // Busy but still idle means the pet has codes it has not begun. Once the owner is no longer
    // busy, nothing else will start them.
    if (pet && busyAt(m->w[MW_PARTNER]) && pet->state == CODE_IDLE && !busyAt(m->w[MW_ACTOR]))
        startActionCodes(pet);
}

}   // namespace

void runPetCommand(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    switch (m->w[MW_STAGE]) {
    case PET_READ: {
        MovieReader r{battleMovieText, m->w[MW_READ], false};
        int owner = readMoviePosition(r);
        if (r.bad || !combatantAt(owner)) {
            logOnce("battle: pet command of an empty place ended");
            endActionCommand(task);
            return;
        }
        m->w[MW_ACTOR] = owner;
        m->w[MW_PARTNER] = getFrontBackPosition(owner);
        m->w[MW_READ] = r.pos;
        // The partner's place may still be in use by an earlier command. Queueing now would mix
        // the codes of both, so the rest of the text stays unread until the place is free.
        if (busyAt(m->w[MW_PARTNER]))
            m->w[MW_STAGE] = PET_WAIT_PARTNER;
        else
            queuePetCommand(task, m);
        break;
    }
    case PET_WAIT_PARTNER:
        if (!busyAt(m->w[MW_PARTNER]))
            queuePetCommand(task, m);
        break;
    default:
        startForgottenPet(m);
        if (!sendTargetsHome(task, 0) || busyAt(m->w[MW_PARTNER]))
            break;
        faceFrontAt(m->w[MW_ACTOR]);
        faceFrontAt(getFrontBackPosition(m->w[MW_ACTOR]));
        endActionCommand(task);
        break;
    }
}

namespace {

// ---- figures on the extra places ----

struct SIDE {
    int first, last;
};

// Anything other than POS_EXTRA_LOW yields the side 10 to 19; runNewCombatant admits only the two
// extra places.
SIDE sideOf(int n) { return n == POS_EXTRA_LOW ? SIDE{0, 9} : SIDE{10, 19}; }

void queueLeave(ACTION* task, MOVIE_ACTION* m, int n)
{
    ACTION* t = combatantAt(n);
    if (!t) {
        logOnce("battle: nobody on place %d to leave", n);
        endActionCommand(task);
        return;
    }
    pushActionArgs(t, paletteWord(t), 0, PALETTE_FADE);
    pushCodes(task, t, {CODE_PALETTE, CODE_IMAGE_OUT, CODE_FADE_OUT, CODE_ALPHA_OFF, CODE_LEAVE});
    // Brings back the side that queueArrival faded out when the figure came.
    SIDE s = sideOf(n);
    for (int p = s.first; p <= s.last; p++) {
        if (ACTION* c = combatantAt(p)) {
            pushCodes(task, c, {CODE_FADE_IN, CODE_ALPHA_OFF});
            startActionCodes(c);
        }
    }
    startActionCodes(t);
    m->w[MW_ACTOR] = m->w[MW_MAIN_ACTOR] = POS_NONE;
    m->w[MW_STAGE] = STAGE_WAIT;
}

ACTION* makeNewCombatant(int n, const TEXT_COMBATANT& f)
{
    deleteCombatantTask(n);
    ACTION* t = createCombatant(n);
    pCombatant[n] = t;
    COMBATANT* c = combatantOf(t);
    // Without a figure the caller gets null and must skip the newcomer's codes.
    if (!c)
        return nullptr;
    fillTextCombatant(t, n, f);
    emptyArgQueue(c);
    t->attrFlagMask = t->attrFlagBits = DRAW_BASE_PALETTE;
    // Keeps the palette request in force now, before the newcomer's own palette is queued;
    // queueLeave hands it to CODE_PALETTE to restore it.
    paletteWord(t) = palReqNo;
    stepBattleAnimation(t, 0);
    showNameBox(NAME_BOX_STYLE, f.name, 0, NAME_BOX_FRAMES);
    return t;
}

// The figure the newcomer turns to: the first one of its side, else the
// summoner.
int focusOf(int n, int summoner)
{
    SIDE s = sideOf(n);
    for (int p = s.first; p <= s.last; p++)
        if (combatantAt(p))
            return p;
    return summoner;
}

void queueFocus(ACTION* task, ACTION* c, int n, int appearance, int g)
{
    pushActionArgs4(c, n, appearance, 0, g);
    pushCodes(task, c, {CODE_RELEASE, CODE_POP});
}

void queueArrival(ACTION* task, MOVIE_ACTION* m, int n, int mode, MovieReader& r)
{
    int appearance = APPEAR_RUN_IN;
    if (mode == 2) {
        // Mode 2 picks by chance: an even random number gives 1, the fade, an odd one 2, the run.
        // Mode 1 keeps the run.
        appearance = (plat::random() & 1) + 1;
        startScreenFlashes(FLASH_FRAMES);
    }
    int summoner = readMoviePosition(r);
    int sound = readMovieNumber(r);
    int g = readMovieNumber(r);
    if (g == 0)
        g = -1;
    TEXT_COMBATANT f{};
    readTextCombatant(r, f);
    ACTION* t = makeNewCombatant(n, f);
    int focus = focusOf(n, summoner);
    // a focus that plays no part would never let the newcomer go on
    ACTION* ft = focus == n ? nullptr : combatantAt(focus);
    if (COMBATANT* c = combatantOf(t)) {
        c->sound1 = sound;
        pushActionCode(task, t, CODE_SOUND);
        pushActionArgs4(t, SUMMON_PALETTE, 0, PALETTE_FADE, g);
        pushCodes(task, t, {CODE_IMAGE_IN, CODE_PALETTE});
        if (ft)
            pushActionCode(task, t, CODE_IDLE);
        pushCodes(task, t, {CODE_WAIT_60, CODE_ALPHA_ON});
        if (appearance == APPEAR_FADE) {
            // The fade starts fully transparent with the sprite switched off, so nothing shows
            // before CODE_FADE_IN.
            t->colorOverride[ALPHA] = 0;
            t->flags |= ACT_NO_SPRITE;
            faceFront(t);
            pushActionCode(task, t, CODE_FADE_IN);
        } else {
            // Moves the figure from the home point set by fillTextCombatant to its entry point and
            // makes home the goal of the run.
            posX(t) = (float)c->entryX;
            posY(t) = (float)c->entryY;
            c->destX = c->homeX;
            c->destY = c->homeY;
            faceFront(t);
            pushCodes(task, t, {CODE_RUN_TO_DEST, CODE_RECOVER});
        }
    }
    SIDE s = sideOf(n);
    bool focusOnSide = false;
    for (int p = s.first; p <= s.last; p++) {
        ACTION* c = combatantAt(p);
        if (!c)
            continue;
        pushCodes(task, c, {CODE_WAIT_60, CODE_ALPHA_ON});
        // Copies the three colour channels as they are, so the fade changes nothing but the alpha,
        // which starts at 255.
        for (int k = 0; k < ALPHA; k++)
            c->colorOverride[k] = c->attr.color[k];
        c->colorOverride[ALPHA] = 255;
        // The focus lets the newcomer go before it fades itself, then stays idle until the
        // newcomer releases it in turn.
        if (p == focus) {
            queueFocus(task, c, n, appearance, g);
            focusOnSide = true;
        }
        pushActionCode(task, c, p == summoner ? CODE_FADE_OUT_SLOW : CODE_FADE_OUT);
        if (p == focus)
            pushActionCode(task, c, CODE_IDLE);
        startActionCodes(c);
    }
    if (ft && !focusOnSide) {
        // a summoner from elsewhere: it lets the newcomer go on, no fade;
        // it waits as the side does, so the newcomer stands ready by then
        pushActionCode(task, ft, CODE_WAIT_60);
        queueFocus(task, ft, n, appearance, g);
        pushActionCode(task, ft, CODE_IDLE);
        startActionCodes(ft);
    }
    // The other half of the exchange: the newcomer, once arrived, releases the focus from its last
    // idle. Without a focus neither side queues a wait.
    if (ft) {
        pushActionArgs4(t, focus, 0, 0, 0);
        pushCodes(task, t, {CODE_WAIT_TARGET, CODE_RELEASE, CODE_POP});
    }
    startActionCodes(t);
    m->w[MW_ACTOR] = m->w[MW_MAIN_ACTOR] = summoner;
    m->w[MW_READ] = r.pos;
    m->w[MW_STAGE] = STAGE_WAIT;
}

}   // namespace

void runNewCombatant(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    if (m->w[MW_STAGE] == STAGE_READ) {
        MovieReader r{battleMovieText, m->w[MW_READ], false};
        int n = readMoviePosition(r);
        int mode = readMovieNumber(r);
        // Refuses everything but the two extra places and modes 0 to 2 before any figure is
        // touched; sideOf and queueArrival depend on this.
        if (r.bad || (n != POS_EXTRA_LOW && n != POS_EXTRA_HIGH) || mode < 0 || mode > 2) {
            logOnce("battle: new combatant on place %d, mode %d, ended", n, mode);
            endActionCommand(task);
            return;
        }
        if (mode == 0)
            queueLeave(task, m, n);
        else
            queueArrival(task, m, n, mode, r);
        return;
    }
    if (busyAt(POS_EXTRA_LOW) || busyAt(POS_EXTRA_HIGH) || !sendTargetsHome(task, 0))
        return;
    faceFrontAt(m->w[MW_ACTOR]);
    endActionCommand(task);
}
