/*
 * Carries out the commands of the battle text as tasks that are run again and again until their
 * command is done. createActionTask prepares a task, and runBattleAction checks its slot, lets its
 * start delay run out and then picks the handler by the command index in state. A handler first
 * queues work on the combatants and on later passes waits for them. When it is done,
 * endActionCommand either loads the next merged command into the same task or releases it. The
 * slot tables actionBusyMask and actionSlots are shared by the tasks, so a release has to clear
 * its own entry.
 */
#include "battle/actiontask.h"

#include <bit>

#include "battle/attack.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/combined.h"
#include "battle/playback.h"
#include "battle/playback_seam.h"
#include "battle/ridepair.h"
#include "battle/smallcmds.h"
#include "battle/spell.h"
#include "core/log.h"

namespace {

constexpr uint32_t ACT_HIDDEN = 0x2;
constexpr int ATTACK_TRAIL_KIND = 105;

// Takes the lowest set bit on each turn and clears it with ps & (ps - 1): a mask of 0x14 resets
// positions 2 and 4. Bits from BATTLE_POSITIONS up are cut off first, as they name no position.
void resetMaskQueues(const MOVIE_ACTION* m)
{
    for (uint32_t ps = (uint32_t)m->w[MW_POSITION_MASK] & ((1u << BATTLE_POSITIONS) - 1); ps; ps &= ps - 1)
        resetCombatantQueues(std::countr_zero(ps));
}

void releaseTask(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    int slot = m->w[MW_SLOT];
    if (slot >= 0 && slot < ACTION_SLOTS) {
        actionBusyMask &= ~(1u << slot);
        // The entry may already hold another task, which must keep it.
        if (actionSlots[slot] == task)
            actionSlots[slot] = nullptr;
    }
    resetMaskQueues(m);
    // a figure still playing (a fallen one) must not count hits on it
    for (ACTION* t : pCombatant)
        if (COMBATANT* c = combatantOf(t); c && c->pusher == task)
            c->pusher = nullptr;
    scanDone = 0;
    // Comes last because m lies in the task's own work area.
    deleteAction(task);
}

// The first pass reads the fields and queues the codes; a stage of 0 from queueAttack ends the
// command at once. Later passes wait, spells through waitSpell and other kinds through
// sendTargetsHome.
void runAttack(ACTION* task, MOVIE_ACTION* m)
{
    if (m->w[MW_STAGE] == STAGE_READ) {
        int fields = m->w[MW_READ];
        MovieReader r{battleMovieText, fields, false};
        int stage = queueAttack(task, r);
        if (!stage) {
            endActionCommand(task);
            return;
        }
        m->w[MW_READ] = r.pos;
        // Needs the start of the fields, which MW_READ no longer holds after the line above.
        takeRidingPairs(task, fields);
        m->w[MW_STAGE] = stage;
        return;
    }
    if (isSpellKind(m->w[MW_KIND])) {
        if (waitSpell(task))
            endActionCommand(task);
        return;
    }
    if (!sendTargetsHome(task, 0))
        return;
    ACTION* main = combatantAt(m->w[MW_MAIN_ACTOR]);
    COMBATANT* c = combatantOf(main);
    // A fallen attacker is not turned to the front.
    if (c && !(c->statusFlags & CST_FALLEN)) {
        faceFront(main);
        if (m->w[MW_KIND] == ATTACK_TRAIL_KIND)
            c->trailOn = 0;
    }
    endActionCommand(task);
}

}   // namespace

int remapBattlePosition(int value)
{
    if (value == POS_TEXT_EXTRA_LOW)
        return POS_EXTRA_LOW;
    if (value == POS_TEXT_EXTRA_HIGH)
        return POS_EXTRA_HIGH;
    return value;
}

// Returns null when no task is free. The command count starts at 1, so the first endActionCommand
// releases the task unless the count has been raised for merged commands.
ACTION* createActionTask(int command, int slot, uint32_t mask, int fieldsStart, int commandEnd, int delay)
{
    ACTION* t = GetAction(1, sizeof(MOVIE_ACTION));
    if (!t)
        return nullptr;
    t->func = runBattleAction;
    t->flags |= ACT_HIDDEN;
    t->state = command;
    MOVIE_ACTION* m = movieOf(t);
    m->w[MW_STAGE] = STAGE_READ;
    m->w[MW_COMMANDS_LEFT] = 1;
    m->w[MW_SLOT] = slot;
    m->w[MW_READ] = fieldsStart;
    m->w[MW_COMMAND_END] = commandEnd;
    m->w[MW_START_DELAY] = delay;
    m->w[MW_POSITION_MASK] = (int32_t)mask;
    m->w[MW_ACTOR] = m->w[MW_MAIN_ACTOR] = POS_NONE;
    return t;
}

// With two commands left the count drops to 1 and the search goes on from MW_COMMAND_END; with one
// left it drops to 0 and the task is released. Callers must not use the task's work area
// afterwards, since it may be gone.
void endActionCommand(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    if (!m)
        return;
    m->w[MW_COMMANDS_LEFT] -= 1;
    COMMAND_SCAN s{};
    int fields = 0;
    if (m->w[MW_COMMANDS_LEFT] <= 0 || !nextPlayableCommand(battleMovieText, m->w[MW_COMMAND_END], &s, &fields)) {
        releaseTask(task);
        return;
    }
    task->state = s.index;
    m->w[MW_READ] = fields;
    m->w[MW_COMMAND_END] = s.end;
    m->w[MW_PAIRS_FROM] = s.pairsFrom;
    m->w[MW_STAGE] = STAGE_READ;
    m->w[MW_START_DELAY] = 0;
    resetMaskQueues(m);
    scanDone = 0;
}

void runBattleAction(ACTION* task)
{
    MOVIE_ACTION* m = movieOf(task);
    if (!m)
        return;
    int slot = m->w[MW_SLOT];
    if (slot < 0 || slot >= ACTION_SLOTS || !(actionBusyMask & (1u << slot))) {
        releaseTask(task);
        return;
    }
    // A delay of 2 goes to 1, then to 0, where startCounter drops, then to -1, and the command
    // starts on the fourth pass. A delay of 0, as merged commands get, costs one pass and leaves
    // startCounter alone.
    if (m->w[MW_START_DELAY] >= 0) {
        m->w[MW_START_DELAY] -= 1;
        if (m->w[MW_START_DELAY] == 0 && startCounter > 0)
            startCounter--;
        return;
    }
    switch (task->state) {
    case CMD_SKL: runAttack(task, m); break;
    case CMD_MON: runPetCommand(task); break;
    case CMD_CMB: runCombinedAttack(task); break;
    case CMD_GMN: runNewCombatant(task); break;
    case CMD_ESC:
    case CMD_CLR:
    case CMD_SUP:
    case CMD_POS:
    case CMD_EQU:
    case CMD_ITM:
    case CMD_PSN:
    case CMD_ANR:
    case CMD_PUE:
    case CMD_ACT:
    case CMD_CFP:
    case CMD_CHT:
    case CMD_PNO:
    case CMD_PLV:
    case CMD_CBC:
    case CMD_PDN:
    case CMD_REB:
    case CMD_BST: runSmallCommand(task, m); break;
    case CMD_RID: runRidingCommand(task); break;
    case CMD_END:
        // The result is set only once the targets are home, so the battle is not reported over
        // while they still move.
        if (sendTargetsHome(task, 0)) {
            playbackResult = PLAYBACK_BATTLE_OVER;
            endActionCommand(task);
        }
        break;
    default:
        // Ending an unknown command frees its slot; otherwise the task would hold it for good.
        logOnce("battle: action task of command %d ended", task->state);
        endActionCommand(task);
        break;
    }
}
