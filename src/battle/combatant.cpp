/*
 * Runs each battle figure from queues held in its own work area. Command code pushes action codes,
 * argument entries and values; startActionCodes and nextActionCode turn the current code into the
 * task's state, and runCombatant hands that state to one of five modules by table. Every queue is
 * a flat array with -1 as end mark, read and written through separate indexes. pushActionCode also
 * records the pushing task and sets busy, which sendTargetsHome uses to wait for figures. A figure
 * has to be in pCombatant before it can be reached by position.
 */
#include "battle/combatant.h"

#include <cstring>

#include "battle/combatant_links.h"
#include "battle/playback_seam.h"
#include "battle/combatant_codes.h"
#include "core/log.h"
#include "core/proc.h"
#include "graphics/anim.h"

// Records are not in position order: takeFormationPlace goes through battleFormationMap first.
// Position 0 maps to record 2, so it enters at (780, 660) and has its home at (480, 360).
const std::array<BATTLE_FORMATION, BATTLE_POSITIONS> battleFormation = {{
    {910, 590, 610, 290},  {845, 625, 545, 325},   {780, 660, 480, 360},   {715, 695, 415, 395},  {650, 730, 350, 430},
    {845, 540, 545, 240},  {781, 576, 481, 276},   {718, 613, 418, 313},   {654, 649, 354, 349},  {590, 685, 290, 385},
    {-14, -194, 285, 105}, {-77, -157, 222, 142},  {-141, -121, 158, 178}, {-205, -85, 94, 214},  {-269, -49, 30, 250},
    {45, -143, 345, 156},  {-18, -107, 281, 192},  {-81, -71, 218, 228},   {-145, -35, 154, 264}, {-209, 0, 90, 300},
    {768, 663, 418, 313},  {-131, -121, 218, 228},
}};

const std::array<int, BATTLE_POSITIONS> battleFormationMap = {
    2, 1, 3, 0, 4, 7, 6, 8, 5, 9, 12, 11, 13, 10, 14, 17, 16, 18, 15, 19, 20, 21,
};

// The action task's work area as a combatant reads it.
namespace {
// These are indexes of 32-bit words in the action task's work area, not byte offsets, while
// END_COMMAND is compared with that task's state.
constexpr int MOVIE_HIT_COUNTER = 0;
constexpr int MOVIE_POSITION_MASK = 42;
constexpr int MOVIE_WORDS = 44;
constexpr int END_COMMAND = 23;

int32_t* movieWords(ACTION* actionTask) { return actionTask ? static_cast<int32_t*>(actionTask->yobi) : nullptr; }
}   // namespace

// Credits the task that last pushed a code onto this figure, since pusher is overwritten by each
// push. Without a figure, a pusher or a work area nothing is counted.
void countPusherHit(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (int32_t* w = c ? movieWords(c->pusher) : nullptr)
        w[MOVIE_HIT_COUNTER] += 1;
}

int toCombatantIndex(int position)
{
    if (position == POS_TEXT_EXTRA_LOW)
        return POS_EXTRA_LOW;
    if (position == POS_TEXT_EXTRA_HIGH)
        return POS_EXTRA_HIGH;
    if (position < 0 || position >= BATTLE_POSITIONS)
        return POS_NONE;
    return position;
}

ACTION* combatantAt(int position)
{
    int i = toCombatantIndex(position);
    if (i < 0) {
        // POS_NONE and POS_LIST_END are ordinary ways to say "nobody", so they give null without a
        // log entry; other bad values are logged.
        if (position != POS_NONE && position != POS_LIST_END)
            logOnce("battle: position %d out of range", position);
        return nullptr;
    }
    return pCombatant[i];
}

void takeFormationPlace(COMBATANT* c, int position)
{
    if (!c || position < 0 || position >= BATTLE_POSITIONS)
        return;
    // Saved coordinates start equal to home. The figure's position field and its current
    // coordinates are left to the caller, as createCombatant shows.
    const BATTLE_FORMATION& f = battleFormation[battleFormationMap[position]];
    c->homeX = f.homeX;
    c->homeY = f.homeY;
    c->entryX = f.entryX;
    c->entryY = f.entryY;
    c->savedX = f.homeX;
    c->savedY = f.homeY;
}

// Builds the task at its entry point and leaves it idle. The task is not entered in pCombatant
// here, so combatantAt finds it only once that table holds it. Returns null for a bad position or
// when no task can be had.
ACTION* createCombatant(int position)
{
    int pos = toCombatantIndex(position);
    if (pos < 0) {
        logOnce("battle: no combatant for position %d", position);
        return nullptr;
    }
    // The first argument grows with the position: 3 gives 32, and the highest, 21, gives 212,
    // which still fits the uint8_t cast.
    ACTION* t = GetAction((uint8_t)(pos * 10 + 2), sizeof(COMBATANT));
    if (!t)
        return nullptr;
    COMBATANT* c = combatantOf(t);
    t->func = runCombatant;
    t->flags |= COMBATANT_TASK_FLAGS;
    t->animNo = COMBATANT_GRAPHIC;
    t->action = MOTION_STAND;
    t->animSpeed = 100;
    speedOf(t) = 3.0f;
    t->dir = 1;
    t->dispPrio = 9;
    takeFormationPlace(c, pos);
    posX(t) = (float)c->entryX;
    posY(t) = (float)c->entryY;
    c->position = pos;
    t->state = CODE_IDLE;
    depthTie(t) = 0;
    stepBattleAnimation(t, 0);
    // The float pair is the real position; the integer pair is a copy that commonTail renews on
    // each run.
    t->x = (int)posX(t);
    t->y = (int)posY(t);
    return t;
}

void emptyQueues(COMBATANT* c)
{
    c->argRead = c->argWrite = 0;
    c->args[0].target = c->args[1].target = -1;
    c->codeRead = 0;
    // The code queue's write index names the last code written, so empty is -1 and the first push
    // lands in slot 0. The argument and value queues' write indexes name the next free slot, so
    // they start at 0.
    c->codeWrite = -1;
    c->codes[0] = 0;
    c->codes[1] = -1;
    c->valueRead = c->valueWrite = 0;
    c->values[0] = c->values[1] = -1;
}

void resetCombatantQueues(int position)
{
    ACTION* t = combatantAt(position);
    COMBATANT* c = combatantOf(t);
    // A fallen figure or one running off keeps its queues, so the codes it still has to play are
    // not lost.
    if (!c || (c->statusFlags & CST_FALLEN) || t->state == CODE_FLEE_OFF)
        return;
    c->reactCount = 0;
    c->pauseCount = 0;
    emptyQueues(c);
    c->actionKind = -1;
    c->kindDigit = -1;
    c->castReleased = 0;
    if (turnFlags & 0x3)
        faceFront(t);
}

// A queue keeps its last slot for the end mark: writes stop one short.
void pushActionCode(ACTION* actionTask, ACTION* combatant, int code)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    // With 200 slots the last accepted push starts from codeWrite 197: the code goes to slot 198
    // and the end mark to 199.
    if (c->codeWrite + 2 >= COMBATANT_QUEUE) {
        logOnce("battle: action-code queue of position %d full", c->position);
        return;
    }
    c->pusher = actionTask;
    c->codeWrite += 1;
    c->codes[c->codeWrite] = code;
    c->codes[c->codeWrite + 1] = -1;
    c->busy = 1;
}

// Cuts the queue after the given index and puts the code there; whatever followed is dropped by
// the new end mark. With index 2 and code 11, slot 3 holds 11, slot 4 holds -1 and codeWrite
// becomes 3. Index -1 rewrites the queue from its head.
void setActionCodeAt(ACTION* actionTask, ACTION* combatant, int code, int index)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    if (index < -1 || index + 2 >= COMBATANT_QUEUE) {
        logOnce("battle: action-code index %d out of range", index);
        return;
    }
    c->pusher = actionTask;
    c->codes[index + 1] = code;
    c->codes[index + 2] = -1;
    // An end mark set there ends the queue: the next push takes its place.
    c->codeWrite = code == -1 ? index : index + 1;
    c->busy = 1;
}

// A fallen figure dissolving away (codes 46, 47) or leaving (49) is on
// its way out: no later command starts it again or moves it on.
bool dissolving(ACTION* combatant)
{
    int code = combatant->state;
    return code == CODE_DISSOLVE || code == CODE_DISSOLVE + 1 || code == CODE_LEAVE;
}

// A dodge another hit moves on or a new start cuts short ends as its own
// end does: stepping back it would walk every later move, home too, away
// from its goal.
static void endCutDodge(ACTION* combatant, COMBATANT* c)
{
    if (combatant->state == CODE_DODGE && speedOf(combatant) < 0.0f) {
        // A negative speed means the figure is still moving backwards. The positive speed put back
        // here is 6 when lastResult has bit 0x10 or 0x1000, else 4.
        speedOf(combatant) = (c->lastResult & (0x10 | 0x1000)) ? 6.0f : 4.0f;
        c->reactCount = 0;
    }
}

// Plays the code at the read index without advancing, so it suits a queue that has just been
// filled. On an end mark or a bad index the figure goes to CODE_FALL_IDLE. The result is 0 in
// every case.
int startActionCodes(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c || dissolving(combatant))
        return 0;
    // Has to come before the state is overwritten, because the test for a cut dodge looks at the
    // old state.
    endCutDodge(combatant, c);
    if (c->codeRead < 0 || c->codeRead >= COMBATANT_QUEUE || c->codes[c->codeRead] < 0)
        combatant->state = CODE_FALL_IDLE;
    else
        combatant->state = c->codes[c->codeRead];
    return 0;
}

int nextActionCode(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c || dissolving(combatant))
        return 0;
    endCutDodge(combatant, c);
    // On the end mark nothing more is read: a second call there stays.
    bool atEnd = c->codeRead >= 0 && c->codeRead < COMBATANT_QUEUE && c->codes[c->codeRead] == -1;
    // The read index rests on the end mark, the very slot the next push fills. With codes 14, -1
    // it stops at slot 1; a push of 11 then writes slot 1, and startActionCodes plays it, whereas
    // another nextActionCode would step past it.
    if (!atEnd)
        c->codeRead += 1;
    if (c->codeRead < 0 || c->codeRead >= COMBATANT_QUEUE || c->codes[c->codeRead] == -1)
        combatant->state = CODE_FALL_IDLE;
    else
        combatant->state = c->codes[c->codeRead];
    return 0;
}

static bool argRoom(COMBATANT* c, int entries)
{
    // Counts one slot beyond the new entries for the end mark, so a group of entries is refused
    // whole rather than cut in the middle.
    if (c->argWrite < 0 || c->argWrite + entries >= COMBATANT_QUEUE) {
        logOnce("battle: argument queue of position %d full", c->position);
        return false;
    }
    return true;
}

// Leaves value2 of the slot as it was, so readers of such an entry can't rely on it;
// pushActionArgs4 sets all four fields.
void pushActionArgs(ACTION* combatant, int target, int flags, int value)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c || !argRoom(c, 1))
        return;
    COMBATANT_ARG& e = c->args[c->argWrite];
    e.target = target;
    e.flags = flags;
    e.value = value;
    c->args[c->argWrite + 1].target = -1;
    c->argWrite += 1;
}

void pushActionArgs4(ACTION* combatant, int target, int flags, int value, int value2)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c || !argRoom(c, 1))
        return;
    c->args[c->argWrite] = {target, flags, value, value2};
    c->args[c->argWrite + 1].target = -1;
    c->argWrite += 1;
}

// Moves on to the next entry and returns 1 if that is the end mark, else 0. The first entry is
// current before any pop, so it is read straight from args[argRead]. A missing figure also gives
// 0.
int popActionArgs(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return 0;
    if (c->argRead + 1 >= COMBATANT_QUEUE)
        return 1;   // stays on the last entry: the list is used up
    c->argRead += 1;
    return c->args[c->argRead].target == -1 ? 1 : 0;
}

// Spreads three graphics over two entries placed behind the hit entry just pushed, then repeats
// that hit entry. The repeat lets popGraphicTriple finish on the hit's own data again, so the
// reader continues as if the graphics had not been there. Nothing is queued without HIT_TRIPLE.
void pushGraphicTriple(ACTION* combatant, int target, int flags, int g1, int g2, int g3)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c || !((uint32_t)flags & HIT_TRIPLE))
        return;
    // A preceding entry is needed to repeat, and room for all three is checked at once so that the
    // pops stay in step.
    if (c->argWrite < 1 || !argRoom(c, 3))
        return;
    COMBATANT_ARG last = c->args[c->argWrite - 1];
    pushActionArgs4(combatant, target, flags, g1, g2);
    pushActionArgs4(combatant, target, flags, g3, 0);
    pushActionArgs4(combatant, last.target, last.flags, last.value, last.value2);
}

int popGraphicTriple(ACTION* combatant, int* target, int* g1, int* g2, int* g3)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return 0;
    popActionArgs(combatant);
    const COMBATANT_ARG& a = c->args[c->argRead];
    if (target)
        *target = a.target;
    if (g1)
        *g1 = a.value;
    if (g2)
        *g2 = a.value2;
    popActionArgs(combatant);
    if (g3)
        *g3 = c->args[c->argRead].value;
    // The third pop lands on the repeated hit entry: from index 4, the graphics are read at 5 and
    // 6 and the read index ends at 7.
    return popActionArgs(combatant);
}

// A value of -1 can't be told from the end mark, so popCombatantValue would report the list as
// finished there.
void pushCombatantValue(ACTION* combatant, int value)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return;
    if (c->valueWrite < 0 || c->valueWrite + 1 >= COMBATANT_QUEUE) {
        logOnce("battle: value queue of position %d full", c->position);
        return;
    }
    c->values[c->valueWrite] = value;
    c->values[c->valueWrite + 1] = -1;
    c->valueWrite += 1;
}

int popCombatantValue(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    if (!c)
        return 0;
    if (c->valueRead + 1 >= COMBATANT_QUEUE)
        return 1;
    c->valueRead += 1;
    return c->values[c->valueRead] == -1 ? 1 : 0;
}

// Meant to be called repeatedly: it returns 0 while a figure in the task's mask is busy or has
// just been sent off, and 1 once none holds it up. Only one figure is started per call. A missing
// task or work area gives 1, so the caller isn't kept waiting.
int sendTargetsHome(ACTION* actionTask, int key)
{
    int32_t* w = movieWords(actionTask);
    if (!w)
        return 1;
    uint32_t mask = (uint32_t)w[MOVIE_POSITION_MASK];
    bool endCommand = actionTask->state == END_COMMAND;
    for (int i = 0; i < BATTLE_POSITIONS; i++) {
        ACTION* t = pCombatant[i];
        COMBATANT* c = combatantOf(t);
        // Bit i of the mask stands for position i, so 0x21 picks positions 0 and 5.
        if (!c || !(mask & (1u << i)))
            continue;
        if (!endCommand && key == 0 && (c->sideFlags & SIDE_FALLEN) && c->slowRequest == 0 &&
            t->state != CODE_KNOCK_BACK)
            continue;
        if (c->busy == 1)
            return 0;
        // Exact float comparison: a figure counts as home only when its coordinates equal the
        // integer home point. In state END_COMMAND this test is skipped and only busy figures are
        // waited for.
        if (!endCommand && (posX(t) != (float)c->homeX || posY(t) != (float)c->homeY)) {
            // Pushing sets busy, so the next call stops at this figure until that is cleared.
            pushActionCode(actionTask, t, CODE_RETURN_HOME);
            pushActionCode(actionTask, t, CODE_FACE_FRONT);
            startActionCodes(t);
            return 0;
        }
    }
    return 1;
}

// Gives the place in the other row of the same side for positions 0-19: 3 gives 8, and 17 gives
// 12.
int getFrontBackPosition(int position)
{
    if ((position >= 0 && position <= 4) || (position >= 10 && position <= 14))
        return position + 5;
    return position - 5;
}

void applyFpCost(ACTION* task)
{
    COMBATANT* c = combatantOf(task);
    if (!c || c->fpCost <= 0)
        return;
    task->fp -= c->fpCost;
    if (task->fp < 0)
        task->fp = 0;
    // Marks the cost as paid, so a second call takes nothing. FP stops at zero: 5 FP with a cost
    // of 8 leaves 0.
    c->fpCost = -1;
}

static_assert(MOVIE_WORDS * 4 == 176);

// Which module plays each code.
namespace {
constexpr int BATTLE_SUB_ENDING = 7;   // every figure holds still

enum class CodeGroup : uint8_t {
    None,     // not a code: nothing happens
    Move,     // idle, control, movement and facing
    Strike,   // strikes, projectiles, hits
    React,    // reactions, falls, removal, size and fades
    Effect,   // effects, marks, numbers, gestures, sounds, transformation
    Riding,   // riding pairs: mounting, jumps, getting down
};

constexpr std::array<CodeGroup, CODE_LAST + 1> makeCodeTable()
{
    // Value-initialised entries are CodeGroup::None, so a code named in no list below does nothing
    // when played. The table is built at compile time, and a code above CODE_LAST in a list stops
    // the build.
    std::array<CodeGroup, CODE_LAST + 1> t{};
    auto set = [&t](CodeGroup g, std::initializer_list<int> codes) {
        for (int c : codes)
            t[c] = g;
    };
    auto range = [&t](CodeGroup g, int first, int last) {
        for (int c = first; c <= last; c++)
            t[c] = g;
    };
    range(CodeGroup::Move, 0, 13);
    set(CodeGroup::Move, {23, 24, 34, 35, 36, 38,  39,  40,  41,  42,  58,  61,  62,  63,  69, 70,
                          71, 72, 92, 93, 99, 136, 172, 200, 201, 202, 204, 212, 213, 220, 221});
    set(CodeGroup::Strike,
        {14, 15, 16, 17, 18, 19, 20, 21, 22, 64, 65, 68, 84, 88, 98, 100, 101, 106, 107, 108, 110, 111, 112, 214, 215});
    set(CodeGroup::React,
        {25, 26, 27, 28, 29, 30, 31, 32,  33,  37,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  77, 81,
         82, 83, 89, 90, 91, 94, 95, 105, 109, 160, 162, 163, 164, 165, 166, 167, 168, 203, 207, 208, 209});
    // Effect spawners and waits (113-135, 137, 143, 145-157, 174-198, 210,
    // 211), marks (138-142, 144), numbers (53, 154, 155, 161), gestures
    // and poses (54-57, 59, 60, 97, 103, 104, 199), sounds, shake and
    // battle-wide state (78-80, 85-87, 102, 169, 205, 216), labels and
    // sprites (66, 67, 206), the aura (150-152, 170, 171), trails and half
    // transparency (73-76), casting (96, 173) and the transformation
    // (158, 159): the effect module plays them.
    range(CodeGroup::Effect, 113, 135);
    range(CodeGroup::Effect, 137, 159);
    range(CodeGroup::Effect, 173, 198);
    set(CodeGroup::Effect, {53, 54, 55, 56, 57,  59,  60,  66,  67,  73,  74,  75,  76,  78,  79,  80,  85,
                            86, 87, 96, 97, 102, 103, 104, 161, 169, 170, 171, 199, 205, 206, 210, 211, 216});
    // The riding pair's codes: the riding module plays them.
    range(CodeGroup::Riding, 217, 219);
    return t;
}

constexpr std::array<CodeGroup, CODE_LAST + 1> codeTable = makeCodeTable();

void commonTail(ACTION* me, COMBATANT* c)
{
    if (c->trailOn == 1) {
        // The toggle flips on each run, so an afterimage is spawned on every second one while the
        // trail is on.
        c->trailToggle ^= 1;
        if (c->trailToggle == 1)
            spawnAfterimage(me);
    }
    // The shake goes only into the integer coordinates; posX and posY stay free of it, so it never
    // builds up or upsets the test for being home. The attached sprites are updated after this,
    // when the figure's new place is set.
    me->x = (int)posX(me) + shakeX;
    me->y = (int)posY(me) + shakeY;
    if (c->riderSprite)
        updateRiderSprite(c->riderSprite);
    if (c->secondSprite)
        updateSecondSprite(c->secondSprite);
}
}   // namespace

void runCombatant(ACTION* me)
{
    COMBATANT* c = combatantOf(me);
    // In the ending stage even the common tail is skipped, so coordinates, trail and attached
    // sprites stay as they were.
    if (!c || procSubNo == BATTLE_SUB_ENDING)
        return;
    // The state is read once per run: when a module moves the figure to its next code, that code
    // is dispatched on the following run. A state outside the table plays nothing but still gets
    // the common tail.
    int code = me->state;
    if (code >= 0 && code <= CODE_LAST) {
        switch (codeTable[code]) {
        case CodeGroup::Move: combat::moveCode(me, c, code); break;
        case CodeGroup::Strike: combat::strikeCode(me, c, code); break;
        case CodeGroup::React: combat::reactCode(me, c, code); break;
        case CodeGroup::Effect: combat::effectCode(me, c, code); break;
        case CodeGroup::Riding: combat::ridingCode(me, c, code); break;
        case CodeGroup::None: break;
        }
    }
    commonTail(me, c);
}

// Unpacks the low four bits into one field each and ignores higher bits: 5 gives 1, 0, 1, 0, and
// getVariantMarks packs that back into 5.
void setVariantMarks(ACTION* combatant, int marks)
{
    if (COMBATANT* c = combatantOf(combatant))
        for (int k = 0; k < 4; k++)
            c->variantMarks[(size_t)k] = (int16_t)((marks >> k) & 1);
}

int getVariantMarks(ACTION* combatant)
{
    COMBATANT* c = combatantOf(combatant);
    int marks = 0;
    // The figure is tested in the loop condition, so a missing one gives 0.
    for (int k = 0; c && k < 4; k++)
        marks |= c->variantMarks[(size_t)k] ? 1 << k : 0;
    return marks;
}
