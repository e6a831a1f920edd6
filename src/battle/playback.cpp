/*
 * Reads the battle text, a run of three-letter commands with fields split by '|', and turns it
 * into action tasks. scanCommand walks one command without playing it and reports its end, its
 * actor and the positions it touches. scanPass starts commands in text order as long as their
 * positions are free, and runBattleMovie repeats this until the text is used up and the figures
 * stand at home. initBattleScene comes first, then startActionPlayback for each turn, then
 * isPlaybackDone until the result is no longer PLAYBACK_RUNNING. The cursor, the slots and the
 * busy counts are shared by these steps, and finishBattleMovie cuts a turn short.
 */
#include "battle/playback.h"

#include <bit>
#include <cstring>

#include "battle/actiontask.h"
#include "battle/attached.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/playback_seam.h"
#include "battle/process.h"
#include "battle/ridepair.h"
#include "battle/shake.h"
#include "battle/smallcmds.h"
#include "battle/spell.h"
#include "battle/status.h"
#include "core/log.h"
#include "core/proc.h"

// Indexed by the CMD_ numbers, so the order matters. The extra last entry lets CMD_COUNT, the
// result for an unknown name, be used as an index too.
const std::array<const char*, CMD_COUNT + 1> battleCmdName{
    "SKL", "ESC", "CLR", "SUP", "POS", "MON", "EQU", "ITM", "CMB", "PSN", "ANR", "PUE", "ACT",
    "CFP", "CHT", "PNO", "PLV", "CBC", "PDN", "REB", "BST", "GMN", "RID", "END", "MAX",
};

namespace {

constexpr int LIST_LIMIT = 64;   // no list of the text is longer
constexpr uint32_t ALL_POSITIONS = (1u << BATTLE_POSITIONS) - 1;
// These flags change how many fields follow, so the scan must test them or it would lose its place
// in the text.
constexpr uint32_t FLAG_TRIPLE = 0x800000;
constexpr uint32_t FLAG_COVER = 0x200;
constexpr uint32_t FLAG_SECOND = 0x80000;

// The value of each byte as a digit of a field: '0'-'9', 'A'-'F'; -1 others.
constexpr std::array<int8_t, 256> hexDigits = [] {
    // Lower-case letters stay -1, so a number written with them is rejected by readMovieNumber.
    std::array<int8_t, 256> t{};
    t.fill(-1);
    for (int c = '0'; c <= '9'; c++)
        t[(size_t)c] = (int8_t)(c - '0');
    for (int c = 'A'; c <= 'F'; c++)
        t[(size_t)c] = (int8_t)(c - 'A' + 10);
    return t;
}();

bool inRange(int k, int lo, int hi) { return k >= lo && k <= hi; }

bool meleeFamily(int f)
{
    return f == 0 || f == 1 || f == 3 || f == 5 || f == 6 || inRange(f, 75, 81) || f == 84 || f == 85 || f == 87 ||
           inRange(f, 94, 96) || f == 105 || f == 110 || inRange(f, 257, 260) || f == 262 || f == 266;
}

// Gives 0 for the list end and for no position, so callers can add a result to a mask without
// testing it, and the shift stays in range.
uint32_t bit(int p) { return (p >= 0 && p < BATTLE_POSITIONS) ? (1u << p) : 0; }

// The shared field shapes of the layouts.
struct Scan {
    // A failed read sets r.bad for good: later reads return at once and leave the place unchanged.
    // Fixed layouts can therefore be read without a check per field, but loops have to test it.
    MovieReader r;
    COMMAND_SCAN out;

    int pos()
    {
        int p = readMoviePosition(r);
        // Each position read joins the mask, so a command waits for every figure it names, not
        // just for its actor.
        out.mask |= bit(p);
        return p;
    }
    int num() { return readMovieNumber(r); }
    void skip(int n)
    {
        for (int i = 0; i < n; i++)
            num();
    }
    void text(int size = 29)
    {
        char tmp[MOVIE_CHAT_SIZE];
        readMovieText(r, tmp, size < MOVIE_CHAT_SIZE ? size : MOVIE_CHAT_SIZE);
    }
    // pos ... until FF
    void posList()
    {
        for (int i = 0;; i++) {
            // A failed read gives POS_NONE and not the list end, so without the r.bad test the
            // loop would run on to the limit.
            if (i >= LIST_LIMIT || r.bad) {
                r.bad = true;
                return;
            }
            if (pos() == POS_LIST_END)
                return;
        }
    }
    // {pos, n numbers} until FF
    void entryList(int numbers)
    {
        for (int i = 0;; i++) {
            if (i >= LIST_LIMIT || r.bad) {
                r.bad = true;
                return;
            }
            if (pos() == POS_LIST_END)
                return;
            skip(numbers);
        }
    }
    // {pos, flags, value, +3} until FF
    void flaggedList()
    {
        for (int i = 0;; i++) {
            if (i >= LIST_LIMIT || r.bad) {
                r.bad = true;
                return;
            }
            if (pos() == POS_LIST_END)
                return;
            uint32_t flags = (uint32_t)num();
            num();
            // Without this the three graphics fields would be taken for the next position.
            if (flags & FLAG_TRIPLE)
                skip(3);
        }
    }
    // The riding pairs with a fallen figure that follow belong to it.
    void pairs()
    {
        // Noted before the pairs are skipped, so that the task made for the command knows where
        // they begin. The skip also adds their positions to the mask.
        out.pairsFrom = r.pos;
        if (!r.bad)
            r.pos = skipFallenPairs(r.text, r.pos, &out.mask);
    }
    void targetList()
    {
        out.actor = pos();
        flaggedList();
    }
    // Entries of attacker, target, flags and value until the list end. The first entry names the
    // actor and carries the extra fields of families 81, 94 and 260.
    void closeSequence(int family)
    {
        for (int i = 0;; i++) {
            if (i >= LIST_LIMIT || r.bad) {
                r.bad = true;
                return;
            }
            int a = pos();
            if (a == POS_LIST_END)
                return;
            if (i == 0)
                out.actor = a;
            pos();
            uint32_t flags = (uint32_t)num();
            num();
            if (i == 0 && family == 81)
                num();
            if (flags & FLAG_TRIPLE)
                skip(3);
            // Kept beyond the block below because the cover position of the second target stands
            // behind that of the first.
            uint32_t flags2 = 0;
            if (i == 0 && family == 260 && (flags & FLAG_SECOND)) {
                if (pos() == POS_LIST_END)
                    return;
                flags2 = (uint32_t)num();
                num();
                if (flags2 & FLAG_TRIPLE)
                    skip(3);
            }
            if (flags & FLAG_COVER)
                pos();
            if (i == 0 && family == 260 && (flags & FLAG_SECOND) && (flags2 & FLAG_COVER))
                pos();
            if (i == 0 && family == 94)
                num();
        }
    }
    void skill();
};

// The family decides the layout. Layouts are walked even for families that are not playable, so
// that the end of the command is known and the scan can go on behind it.
void Scan::skill()
{
    int code = num();
    num();
    // Code 7305 belongs to family 73.
    int f = code / 100;
    out.counted = 1;
    if (meleeFamily(f) || f == 73 || f == 72 || f == 113) {
        int form = num();
        // Families 72 and 113 use the sequence layout whatever their form says.
        if (f == 72 || f == 113 || form == 0)
            closeSequence(f);
        else if (form >= 1 && form <= 3)
            targetList();
        out.playable = 1;
        pairs();
        return;
    }
    // Set before the layout is read; a failed read clears it again at the end of scanCommand.
    out.playable = isSpellKind(f) ? 1 : 0;
    if (f == 4 || inRange(f, 19, 31) || f == 82 || f == 97 || f == 106 || f == 111 || f == 116) {
        num();
        targetList();
        pairs();
    } else if (f == 12 || inRange(f, 50, 53) || f == 88) {
        num();
        out.actor = pos();
        num();
    } else if (inRange(f, 32, 49) || inRange(f, 54, 60) || inRange(f, 64, 68) || f == 86) {
        num();
        out.actor = pos();
        entryList(f == 68 ? 2 : 1);
        pairs();
    } else if (inRange(f, 61, 63) || f == 83 || f == 108) {
        num();
        out.actor = pos();
        entryList(2);
        if (f != 108)
            pairs();
    } else if (f == 93) {
        num();
        out.actor = pos();
        for (int i = 0;; i++) {
            // Written out instead of using entryList because each entry holds a text among its
            // numbers.
            if (i >= LIST_LIMIT || r.bad) {
                r.bad = true;
                break;
            }
            if (pos() == POS_LIST_END)
                break;
            text();
            skip(7);
        }
    } else if (f == 98) {
        num();
        int sub = num();
        out.actor = pos();
        if (inRange(sub, 0, 5) || inRange(sub, 9, 11) || sub == 14) {
            entryList(sub == 11 ? 2 : 1);
        } else if (inRange(sub, 6, 8)) {
            posList();
        } else if (sub == 12 || sub == 13) {
            if (pos() == POS_LIST_END)
                return;   // no riding pairs behind the early end
            if (sub == 12)
                flaggedList();
            else
                entryList(2);
        }
        pairs();
    } else if (inRange(f, 99, 104) || f == 107 || f == 109 || f == 112 || f == 114 || f == 117) {
        num();
        out.actor = pos();
        entryList(1);
    } else if (f == 400 || f == 401) {
        out.actor = pos();
        entryList(1);
    } else if (f == 402) {
        num();
        out.actor = pos();
        // The number picks a whole side: nonzero marks positions 10 to 19, zero marks 0 to 9.
        out.mask |= num() ? 0xffc00u : 0x3ffu;
    }
}

}   // namespace

int readMovieNumber(MovieReader& r)
{
    // The end of the text counts as a failure, so a command cut short is seen as malformed and not
    // as one with zero fields.
    if (r.bad || r.pos < 0 || r.pos >= BATTLE_TEXT_SIZE || r.text[r.pos] == 0) {
        r.bad = true;
        return 0;
    }
    int p = r.pos;
    uint32_t value = 0;
    int digits = 0;
    // "1F|" gives 31 and leaves the place behind the bar. An empty field gives 0 and is valid.
    for (int d; p < BATTLE_TEXT_SIZE && (d = hexDigits[(uint8_t)r.text[p]]) >= 0;) {
        value = value * 16 + (uint32_t)d;
        p++;
        // Eight digits fill 32 bits; a ninth would push the first one out.
        if (++digits > 8) {
            r.bad = true;
            return 0;
        }
    }
    // The last field may end with the text itself; the place then stays on the terminating zero.
    if (p < BATTLE_TEXT_SIZE && r.text[p] == '|') {
        p++;
    } else if (p >= BATTLE_TEXT_SIZE || r.text[p] != 0) {
        r.bad = true;   // a field that runs into something else
        return 0;
    }
    // The place moves only on success, so a failed field leaves it at that field's start.
    r.pos = p;
    // Values with the top bit set come out negative: FFFFFFFF is -1.
    return (int)value;
}

int readMoviePosition(MovieReader& r)
{
    int v = readMovieNumber(r);
    if (r.bad)
        return POS_NONE;
    // Has to come before the remapping, since the list end is a marker and not a position.
    if (v == POS_LIST_END)
        return POS_LIST_END;
    int i = remapBattlePosition(v);
    if (i < 0 || i >= BATTLE_POSITIONS) {
        logOnce("battle: action text position %d out of range", v);
        r.bad = true;
    }
    return i;
}

void readMovieText(MovieReader& r, char* out, int size)
{
    if (r.bad || r.pos < 0 || r.pos >= BATTLE_TEXT_SIZE || r.text[r.pos] == 0) {
        r.bad = true;
        // Leaves an empty string behind, so the caller can use the buffer even after a failure.
        if (out && size > 0)
            out[0] = 0;
        return;
    }
    readBattleTextField(r.text, &r.pos, out, size);
}

int lookUpCommand(const char* name)
{
    // Every name of the table has three letters: a three-letter name holds
    // one only by being it.
    bool three = name[0] && name[1] && name[2] && !name[3];
    // Returns the first match in table order. findNextCommand passes three letters, so it takes
    // the exact comparison.
    for (int i = 0; i < CMD_COUNT; i++)
        if (three ? std::memcmp(name, battleCmdName[i], 3) == 0 : std::strstr(name, battleCmdName[i]) != nullptr)
            return i;
    return CMD_COUNT;
}

int findNextCommand(const char* text, int pos, int* index, int* fields)
{
    int p = pos < 0 ? 0 : pos;
    // Skips separators and leftover fields up to the next capital letter; the three characters
    // from there are taken as the name.
    while (p < BATTLE_TEXT_SIZE && text[p] && !(text[p] >= 'A' && text[p] <= 'Z'))
        p++;
    if (p + 2 >= BATTLE_TEXT_SIZE || !text[p] || !text[p + 1] || !text[p + 2])
        return 0;
    // The fields begin behind the separator: a name at 0 puts them at 4, or at 3 when the text
    // ends right after the name, so the place does not run past the terminator.
    char name[4] = {text[p], text[p + 1], text[p + 2], 0};
    *index = lookUpCommand(name);
    *fields = (p + 3 < BATTLE_TEXT_SIZE && text[p + 3]) ? p + 4 : p + 3;
    return 1;
}

COMMAND_SCAN scanCommand(const char* text, int index, int fields)
{
    // Starts with no actor, an empty mask and pairsFrom -1; the cases fill in what their layout
    // holds.
    Scan s{{text, fields, false}, {index, -1, 0, 0, fields, 0, 0, -1}};
    switch (index) {
    case CMD_SKL: s.skill(); break;
    case CMD_ESC:
    case CMD_BST:
        s.out.actor = s.pos();
        s.num();
        s.out.counted = 1;
        break;
    case CMD_CLR:
    case CMD_SUP:
        s.posList();
        s.out.counted = 1;
        break;
    case CMD_POS:
        s.out.actor = s.pos();
        // The place paired with the actor's is reserved too, because the command may involve both.
        s.out.mask |= bit(getFrontBackPosition(s.out.actor));
        s.out.counted = 1;
        break;
    case CMD_MON:
        s.out.actor = s.pos();
        s.out.mask |= bit(getFrontBackPosition(s.out.actor));
        // The figure's description follows only when this number is nonzero; the number after it
        // is there in both cases.
        if (s.num()) {
            s.num();
            s.text();
            s.skip(6);
        }
        s.num();
        s.out.counted = 1;
        s.out.playable = 1;
        break;
    case CMD_EQU:
        s.out.actor = s.pos();
        s.skip(2);
        s.out.counted = 1;
        break;
    case CMD_ITM: {
        int kind = s.num();
        s.out.counted = 1;
        if (kind == 0) {
            s.out.actor = s.pos();
            for (int i = 0;; i++) {
                if (i >= LIST_LIMIT || s.r.bad) {
                    s.r.bad = true;
                    break;
                }
                // The number stands before its position here, so one more number comes ahead of
                // the list end.
                s.num();
                if (s.pos() == POS_LIST_END)
                    break;
            }
        } else if (kind == 6) {
            s.out.actor = s.pos();
            s.pos();
            s.num();
        } else if (kind == 7) {
            s.out.actor = s.pos();
        }
        break;
    }
    case CMD_CMB: {
        // each attacker once and never the target, as many as the task holds
        constexpr int attackersMax = MW_STAGE - MW_LIST;
        // The first position is the target. It starts the set of seen places, which is how an
        // attacker equal to the target is caught. No actor is set, so scanPass cannot join this
        // command to a task as one of the same actor.
        uint32_t seen = bit(s.pos());
        for (int i = 0; !s.r.bad; i++) {
            int a = s.pos();
            if (a == POS_LIST_END)
                break;
            if (i >= attackersMax || (seen & bit(a))) {
                s.r.bad = true;
                break;
            }
            seen |= bit(a);
            uint32_t flags = (uint32_t)s.num();
            s.num();
            if (flags & FLAG_TRIPLE)
                s.skip(3);
        }
        s.pairs();
        s.out.counted = 1;
        s.out.playable = 1;
        break;
    }
    case CMD_PSN:
        s.skip(2);
        s.out.actor = s.pos();
        s.skip(2);
        s.pairs();
        s.out.counted = 1;
        break;
    case CMD_ANR:
    case CMD_PUE:
    case CMD_ACT: s.out.actor = s.pos(); break;
    case CMD_CFP:
        s.out.actor = s.pos();
        s.num();
        break;
    case CMD_CHT:
        s.out.actor = s.pos();
        s.skip(3);
        s.text(MOVIE_CHAT_SIZE);
        break;
    case CMD_PNO:
    case CMD_PLV:
    case CMD_PDN:
        s.out.actor = s.pos();
        s.out.counted = 1;
        break;
    case CMD_CBC:
        s.out.actor = s.pos();
        s.skip(7);
        break;
    case CMD_REB: {
        s.out.actor = s.pos();
        uint32_t flags = (uint32_t)s.num();
        s.num();
        if (flags & FLAG_SECOND)
            s.num();
        s.out.counted = 1;
        break;
    }
    case CMD_GMN: {
        int n = s.pos();
        if (n != POS_EXTRA_LOW && n != POS_EXTRA_HIGH)
            s.r.bad = true;   // only the two extra places
        int mode = s.num();
        if (mode) {
            s.out.actor = s.pos();
            s.skip(2);
            s.text();
            s.skip(7);
        }
        // Takes the whole field: the command waits until no position is busy, and commands behind
        // it wait in turn.
        s.out.mask = ALL_POSITIONS;
        s.out.counted = 1;
        s.out.playable = mode >= 0 && mode <= 2;
        break;
    }
    case CMD_RID: {
        int shortForm = s.num();
        s.out.actor = s.pos();
        s.pos();
        uint32_t flags = (uint32_t)s.num();
        // The long form has two texts with their numbers. The short form has one block, and only
        // with FLAG_SECOND.
        if (!shortForm) {
            s.text();
            s.skip(8);
            s.text();
            s.skip(7);
        } else if (flags & FLAG_SECOND) {
            s.text();
            s.skip(8);
        }
        s.out.counted = 1;
        s.out.playable = 1;
        break;
    }
    case CMD_END:
        // Reserving the whole field holds the end back until the running tasks have released their
        // positions.
        s.out.mask = ALL_POSITIONS;
        s.out.playable = 1;
        break;
    // An unknown name reads no fields, so its end lies right behind the name and the search
    // resumes there.
    default: break;
    }
    if (isSmallCommand(index))
        s.out.playable = 1;
    // An empty list leaves its end marker as the actor, which must not be taken for a figure.
    if (s.out.actor == POS_LIST_END)
        s.out.actor = POS_NONE;
    s.out.valid = s.r.bad ? 0 : 1;
    s.out.end = s.r.pos;
    // Layouts without pairs report their end, so the place is usable in either case.
    if (s.out.pairsFrom < 0)
        s.out.pairsFrom = s.r.pos;
    if (!s.out.valid)
        s.out.playable = 0;
    return s.out;
}

namespace {

// The next known name standing right behind a '|' from pos on.
int resyncCommand(const char* text, int pos)
{
    for (int p = pos; p + 2 < BATTLE_TEXT_SIZE && text[p]; p++) {
        // A name counts only at the start of a field, so matching letters inside a text or a
        // number do not pass for a command.
        if (p == 0 || text[p - 1] != '|')
            continue;
        for (int i = 0; i < CMD_COUNT; i++)
            if (std::strncmp(text + p, battleCmdName[i], 3) == 0)
                return p;
    }
    // The end of the text makes the next findNextCommand return 0, which stops the caller's loop.
    return (int)strnlen(text, BATTLE_TEXT_SIZE);
}

}   // namespace

int nextPlayableCommand(const char* text, int pos, COMMAND_SCAN* out, int* fields)
{
    // Each round moves forward, as both the resync place and the end of a command lie behind the
    // name just read; the guard is a second bound.
    for (int guard = 0; guard < BATTLE_TEXT_SIZE; guard++) {
        int index = CMD_COUNT;
        int start = 0;
        if (!findNextCommand(text, pos, &index, &start))
            return 0;
        COMMAND_SCAN s = scanCommand(text, index, start);
        if (!s.valid) {
            logOnce("battle: malformed %s command skipped", battleCmdName[index]);
            pos = resyncCommand(text, start);
            continue;
        }
        if (!s.playable) {
            if (index < CMD_COUNT)
                logOnce("battle: %s command not played", battleCmdName[index]);
            pos = s.end;
            continue;
        }
        *out = s;
        *fields = start;
        return 1;
    }
    return 0;
}

namespace {

int firstFreeSlot()
{
    for (int i = 0; i < ACTION_SLOTS; i++)
        if (!actionSlots[i])
            return i;
    // With every slot taken the result is ACTION_SLOTS, and the loop in scanPass does not start.
    return ACTION_SLOTS;
}

void rebuildBusyCounts()
{
    // Counted afresh from the tasks in the busy slots, so the positions of a finished task need no
    // separate release.
    positionBusy.fill(0);
    // Each round handles the lowest set bit and clears it: 1010 gives slot 1, then slot 3.
    for (uint32_t slots = actionBusyMask; slots; slots &= slots - 1) {
        MOVIE_ACTION* m = movieOf(actionSlots[std::countr_zero(slots)]);
        if (!m)
            continue;
        for (uint32_t ps = (uint32_t)m->w[MW_POSITION_MASK] & ALL_POSITIONS; ps; ps &= ps - 1)
            positionBusy[std::countr_zero(ps)]++;
    }
}

// 1 when every standing combatant is idle at home; sends the first one
// away from home back.
int everyoneHome()
{
    for (int i = 0; i < BATTLE_POSITIONS; i++) {
        ACTION* t = pCombatant[i];
        COMBATANT* c = combatantOf(t);
        if (!c)
            continue;
        if (c->busy == 1)
            return 0;
        if ((c->statusFlags & CST_FALLEN) || (c->sideFlags & SIDE_FALLEN))
            continue;
        // The comparison is exact, so a figure that stops a fraction away from home is sent back
        // again and the turn does not end.
        if (posX(t) != (float)c->homeX || posY(t) != (float)c->homeY) {
            pushActionCode(nullptr, t, CODE_RETURN_HOME);
            pushActionCode(nullptr, t, CODE_FACE_FRONT);
            startActionCodes(t);
            // One figure per call; the others follow on later calls.
            return 0;
        }
    }
    return 1;
}

void scanPass()
{
    int slot = firstFreeSlot();
    rebuildBusyCounts();
    ACTION* last = nullptr;
    int lastActor = POS_NONE;
    while (slot < ACTION_SLOTS) {
        COMMAND_SCAN s{};
        int fields = 0;
        // Commands that are not playable were skipped inside this call, so a 0 means that nothing
        // is left to start.
        if (!nextPlayableCommand(battleMovieText, movieCursorA, &s, &fields)) {
            textEnded = 1;
            return;
        }
        // Looks only at the task started last in this pass: neighbouring commands of one figure go
        // to one task and play in sequence.
        bool sameActor = last && s.actor >= 0 && s.actor == lastActor;
        uint32_t mask = s.mask & ALL_POSITIONS;
        // The actor's own position is left out for a joined command, since the task it joins
        // already holds it.
        for (uint32_t ps = sameActor ? mask & ~bit(s.actor) : mask; ps; ps &= ps - 1)
            if (positionBusy[std::countr_zero(ps)] != 0)
                return;   // waits, and everything behind it
        // Counted at once, so that commands later in this pass see the positions as busy.
        for (uint32_t ps = mask; ps; ps &= ps - 1)
            positionBusy[std::countr_zero(ps)]++;
        // movieCursorA follows only after the command has been placed. If the pass stops before
        // that, the next one reads the same command again.
        movieCursorB = s.end;
        if (sameActor || (last && (s.index == CMD_CHT || s.index == CMD_BST))) {
            MOVIE_ACTION* m = movieOf(last);
            m->w[MW_COMMANDS_LEFT] += 1;
            // The wider mask keeps the added positions busy for as long as the task runs.
            m->w[MW_POSITION_MASK] |= (int32_t)s.mask;
            movieCursorA = movieCursorB;
        } else {
            // Counted commands start staggered: the first gets 0, the second 60, the third 120.
            ACTION* t = createActionTask(s.index, slot, s.mask, fields, s.end, 60 * startCounter);
            if (!t)
                return;
            movieOf(t)->w[MW_PAIRS_FROM] = s.pairsFrom;
            actionSlots[slot] = t;
            actionBusyMask |= 1u << slot;
            movieCursorA = movieCursorB;
            last = t;
            lastActor = s.actor;
            slot = firstFreeSlot();
        }
        if (s.counted)
            startCounter++;
    }
}

}   // namespace

namespace {

void dropStalledTurn()
{
    logOnce("battle: a turn still playing after %d frames was dropped", playbackFrameLimit);
    // Comes first, so that no action task is left to move the figures while they are put back.
    finishBattleMovie();
    for (int p = 0; p < BATTLE_POSITIONS; p++) {
        ACTION* t = pCombatant[p];
        COMBATANT* c = combatantOf(t);
        if (!c)
            continue;
        resetCombatantQueues(p);
        c->busy = 0;
        // Fallen figures have their queues emptied but stay where they are.
        if ((c->statusFlags & CST_FALLEN) || (c->sideFlags & SIDE_FALLEN))
            continue;
        t->state = CODE_IDLE;
        posX(t) = (float)c->homeX;
        posY(t) = (float)c->homeY;
        faceFront(t);
    }
    positionBusy.fill(0);
    textEnded = 0;
    scanDone = 0;
    startCounter = 0;
    playbackResult = PLAYBACK_TURN_OVER;
}

}   // namespace

void runBattleMovie()
{
    // Outside the playback stage nothing runs, except that a raised end flag is still carried
    // through to the result.
    if (procSubNo < BATTLE_PLAYBACK && playbackEndFlag != 1)
        return;
    // Once a result is set the call does nothing until startActionPlayback resets it.
    if (playbackResult != PLAYBACK_RUNNING)
        return;
    // Counts calls, not time, so this has to run once per frame for the limit to mean frames.
    if (playbackEndFlag != 1 && ++playbackFrames > playbackFrameLimit) {
        dropStalledTurn();
        return;
    }
    // With nothing running the stagger begins again at 0. While tasks run, another pass waits
    // until scanDone has been cleared.
    if (actionBusyMask == 0)
        startCounter = 0;
    else if (scanDone == 1)
        return;
    scanDone = 1;
    // Tested after the wait above, so running tasks with scanDone set delay the end of the battle.
    if (playbackEndFlag == 1) {
        playbackResult = PLAYBACK_BATTLE_OVER;
        return;
    }
    if (textEnded != 1)
        scanPass();
    // The text is exhausted: the turn is over once nothing runs and
    // everybody stands at home.
    if (textEnded == 1) {
        // everyoneHome may send a figure back, so it is asked only once no task is running.
        // Clearing scanDone lets the next call come back here.
        if (actionBusyMask != 0 || !everyoneHome()) {
            scanDone = 0;
            return;
        }
        textEnded = 0;
        scanDone = 0;
        startCounter = 0;
        playbackResult = PLAYBACK_TURN_OVER;
    }
}

void startActionPlayback(const char*)
{
    // The scan reads battleMovieText from COMMAND_START, so the turn's text has to be in place
    // before the first call of isPlaybackDone.
    movieCursorA = COMMAND_START;
    movieCursorB = COMMAND_START;
    textEnded = 0;
    scanDone = 0;
    startCounter = 0;
    playbackResult = PLAYBACK_RUNNING;
    playbackFrames = 0;
    // The same seed for each turn makes the random numbers drawn during playback repeat in the
    // same order.
    seedBattleRandom(1);
}

int isPlaybackDone()
{
    // Asking also drives the playback by one frame, so it should be called once per frame; a
    // second call would use up the frame limit twice as fast.
    runBattleMovie();
    return playbackResult;
}

void initBattleScene()
{
    fieldNoticeTask = nullptr;
    // Clears the pointers without deleting the tasks behind them, so those must already be gone.
    actionSlots.fill(nullptr);
    pCombatant.fill(nullptr);
    actionBusyMask = 0;
    positionBusy.fill(0);
    playbackEndFlag = 0;
    startCounter = 0;
    textEnded = 0;
    // Keeps runBattleMovie idle until a turn is started.
    playbackResult = PLAYBACK_TURN_OVER;
    shakeOn = 0;
    shakeAmplitude = 0;
    slowMotionFlag = 0;
    copyPetGauges();
}

void finishBattleMovie()
{
    for (int i = 0; i < ACTION_SLOTS; i++) {
        if (actionSlots[i]) {
            // Must come before the deletion, since the lines still owed are taken from the task.
            flushActionLines(actionSlots[i]);
            deleteAction(actionSlots[i]);
        }
        actionSlots[i] = nullptr;
    }
    actionBusyMask = 0;
    // Commands before this cursor were handed to tasks and are covered by the flush above, so the
    // loop takes up the rest of the text without repeating them.
    int pos = movieCursorA;
    for (int guard = 0; guard < BATTLE_TEXT_SIZE; guard++) {
        int index = CMD_COUNT;
        int fields = 0;
        if (!findNextCommand(battleMovieText, pos, &index, &fields))
            break;
        COMMAND_SCAN s = scanCommand(battleMovieText, index, fields);
        if (!s.valid) {
            pos = resyncCommand(battleMovieText, fields);
            continue;
        }
        // A fresh reader at the first field, because the scan has used up its own.
        MovieReader r{battleMovieText, fields, false};
        if (index == CMD_CHT)
            writeChatLine(r, nullptr);
        else if (index == CMD_BST)
            applyRebirthLine(r);
        pos = s.end;
    }
    // Left behind the last command read, so a later scan does not play these again.
    movieCursorA = pos;
}
