/*
 * Turns battle messages into battle state. takeBattleMessage sorts a text by its first letters:
 * prompts, commanded masks and the end notice take effect at once, while status and action texts
 * wait in two rings until takeBattleText removes them. parseBattleStatus works on
 * battleStatusText, not on the ring, so a status text has to be put there first. It reads the
 * field flags, then record after record, and brings each named combatant in line with its record,
 * creating the figure if the position has none. The two field readers share one cursor, which is
 * what keeps the fields in step.
 */
#include "battle/status.h"

#include <cstdio>
#include <cstring>

#include "battle/battle.h"
#include "battle/combatant.h"
#include "battle/combatant_links.h"
#include "battle/playback_seam.h"
#include "core/action.h"
#include "core/log.h"
#include "core/tokens.h"
#include "graphics/anim.h"
#include "graphics/graphicnumber.h"

namespace {

constexpr int NAME_SIZE = 29;
constexpr int FALL_MARK_GRAPHIC = 110169;
constexpr int COMPANION_KIND = 1;   // side marker 22326
constexpr int FLAT_MARK_GRAPHIC = 110152;
constexpr int STATUS_MARK_GRAPHIC = 110075;   // + mark 0-5
constexpr int PART_FLAG_BODY_FIRST = 110350, PART_FLAG_BODY_LAST = 110373;
constexpr uint8_t PART_FLAGS = 4;
// Upper bound for stepping a motion to its end, so the loop finishes even if the end is never
// reported.
constexpr int ANIM_LAST_FRAME_STEPS = 1000;

// Bits of field 9 of a status record.
enum StatusRecordFlag : uint32_t {
    SR_NOT_ENTERED = 0x1,
    SR_FALLEN = 0x2,
    // This bit and SR_BIT8 are copied unshifted into the combatant's statusFlags, so their values
    // must stay equal to the bits used there.
    SR_UNDECIDED = 0x4,
    SR_BIT8 = 0x8,
    SR_MARK_FIRST = 0x10,   // six marks, 0x10-0x200
    SR_COMPANION = 0x400,
    SR_FLAT_MARK = 0x800,
    SR_ENLARGED = 0x1000,
    SR_BIT2000 = 0x2000,
    SR_EFFECT_FIRST = 0x4000,       // six effects, 0x4000-0x80000
    SR_VARIANT_FIRST = 0x1000000,   // four variant marks
    SR_AURA = 0x10000000,
};
constexpr int STATUS_MARKS = 6;
constexpr int ATTACHED_EFFECTS = 6;
constexpr int VARIANT_MARKS = 4;
constexpr int AURA_PARTS = 4;

// The field notice by the first set bit 0x1-0x10 of the flag word.
constexpr std::array<int, 5> kFieldNoticeGraphic{110092, 110089, 110090, 110091, 110155};

// Aura sets 1-4: the parts at y offsets +2, +1, -1, -2.
constexpr std::array<int, AURA_PARTS> kAuraOffsets{2, 1, -1, -2};
// One row per aura set, indexed by set - 1; the columns pair with kAuraOffsets.
constexpr std::array<std::array<int, AURA_PARTS>, 4> kAuraGraphics{{
    {110426, 110427, 110428, 110429},
    {110438, 110439, 110440, 110441},
    {110450, 110451, 110452, 110453},
    {110462, 110463, 110464, 110465},
}};

// Capitals only: a lower-case 'a' counts as a non-digit and so ends a number.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Takes the pointer by reference so that the owner's field becomes null too; a repeated call then
// does nothing.
void deleteTask(ACTION*& task)
{
    if (task) {
        deleteAction(task);
        task = nullptr;
    }
}

// One status record as read.
struct STATUS_RECORD {
    int position;
    char name[NAME_SIZE];
    int graphic, level, lp, maxLp, fp, maxFp;
    uint32_t flags;
    int riderGraphic;
    int secondGraphic;
};

// The order of these reads is the record format. Each one moves the cursor past its field, and in
// a text that ends early the remaining numbers come out as 0 and the name empty.
void readRecord(const char* text, int* cursor, STATUS_RECORD& r)
{
    r.position = readBattleHex(text, cursor);
    readBattleTextField(text, cursor, r.name, sizeof r.name);
    r.graphic = readBattleHex(text, cursor);
    r.level = readBattleHex(text, cursor);
    r.lp = readBattleHex(text, cursor);
    r.maxLp = readBattleHex(text, cursor);
    r.fp = readBattleHex(text, cursor);
    r.maxFp = readBattleHex(text, cursor);
    r.flags = (uint32_t)readBattleHex(text, cursor);
    r.riderGraphic = readBattleHex(text, cursor);
    r.secondGraphic = readBattleHex(text, cursor);
}

void placeAt(ACTION* t, int x, int y)
{
    posX(t) = (float)x;
    posY(t) = (float)y;
}

// Works from the CST_FALLEN left by the previous record. A figure already fallen keeps its place
// and motion, so its fall is not run again and no second fall mark is attached; only
// SR_NOT_ENTERED still moves it, to its entry point.
void applyEntry(ACTION* t, COMBATANT* c, uint32_t flags)
{
    bool wasFallen = (c->statusFlags & CST_FALLEN) != 0;
    if (flags & SR_NOT_ENTERED) {
        c->statusFlags &= ~CST_PLACED;
        placeAt(t, c->entryX, c->entryY);
        return;
    }
    c->statusFlags |= CST_PLACED;
    if (wasFallen)
        return;
    placeAt(t, c->homeX, c->homeY);
    faceFront(t);
    if (flags & SR_FALLEN) {
        faceFront(t);
        t->action = MOTION_FALLEN;
        // Runs the fallen motion through within this call, until the step function returns
        // nonzero, instead of letting it play over later frames.
        for (int i = 0; i < ANIM_LAST_FRAME_STEPS && stepBattleAnimation(t, 1) == 0; i++) { }
        attachCentreFollower(t, FALL_MARK_GRAPHIC);
    }
}

void applyAura(ACTION* t, COMBATANT* c, uint32_t flags)
{
    if (!(flags & SR_AURA)) {
        deleteTask(c->auraTask1);
        deleteTask(c->auraTask2);
        deleteTask(c->auraTask3);
        c->statusFlags &= ~CST_AURA_SHOWN;
        return;
    }
    // The set is picked once, while auraSet is 0; later records do not build the parts again.
    if (c->auraSet == 0) {
        int set = 0;
        // The loop does not stop at a match, so the highest variant bit wins: with 0x1000000 and
        // 0x4000000 both set, set becomes 1, then 3, and row 2 of the graphics is used.
        for (int k = 0; k < VARIANT_MARKS; k++)
            if (flags & (SR_VARIANT_FIRST << k))
                set = k + 1;
        if (set > 0) {
            c->auraSet = (uint8_t)set;
            // Addresses of the combatant's own fields, so the loop can both clear and fill them.
            std::array<ACTION**, AURA_PARTS> parts{&c->auraTask0, &c->auraTask1, &c->auraTask2, &c->auraTask3};
            for (int p = 0; p < AURA_PARTS; p++) {
                deleteTask(*parts[p]);
                *parts[p] = attachFollower(t, 0, kAuraOffsets[p], kAuraGraphics[set - 1][p]);
                if (*parts[p])
                    (*parts[p])->attrFlagMask = (*parts[p])->attrFlagBits = PART_FLAGS;
            }
        }
    }
    c->statusFlags |= CST_AURA_SHOWN;
}

void applyFlags(ACTION* t, COMBATANT* c, uint32_t flags)
{
    // Must come before CST_FALLEN is updated below, since it needs the old value to tell a new
    // fall from a lasting one.
    applyEntry(t, c, flags);
    if (flags & SR_FALLEN) {
        c->statusFlags |= CST_FALLEN;
        c->sideFlags |= SIDE_FALLEN;
    } else {
        c->statusFlags &= ~CST_FALLEN;
        c->sideFlags &= ~SIDE_FALLEN;
    }
    for (uint32_t bit : {SR_UNDECIDED, SR_BIT8}) {
        if (flags & bit)
            c->statusFlags |= bit;
        else
            c->statusFlags &= ~bit;
    }
    // The mark number selects the graphic: flag 0x40 is mark 2 and shows 110077. For an absent
    // mark only the status bit is cleared here.
    for (int m = 0; m < STATUS_MARKS; m++) {
        uint32_t bit = SR_MARK_FIRST << m;
        if (flags & bit)
            attachStatusMark(t, STATUS_MARK_GRAPHIC + m);
        else
            c->statusFlags &= ~bit;
    }
    // The stored task pointer keeps it to one marker, however many records repeat the flag.
    if (flags & SR_COMPANION) {
        if (!c->companionTask)
            c->companionTask = attachSideMarker(t, COMPANION_KIND);
    } else {
        deleteTask(c->companionTask);
    }
    if (flags & SR_FLAT_MARK) {
        c->statusFlags |= CST_FLAT_MARK;
        if (!c->flatMarkTask)
            c->flatMarkTask = attachFlatMark(t, FLAT_MARK_GRAPHIC);
    } else {
        c->statusFlags &= ~CST_FLAT_MARK;
        deleteTask(c->flatMarkTask);
    }
    float scale = (flags & SR_ENLARGED) ? 1.3f : 1.0f;
    t->scaleX = t->scaleY = scale;
    // Only ever set here; a record without the bit leaves the status flag as it was.
    if (flags & SR_BIT2000)
        c->statusFlags |= SR_BIT2000;
    for (int e = 0; e < ATTACHED_EFFECTS; e++) {
        uint32_t bit = SR_EFFECT_FIRST << e;
        if (flags & bit)
            attachAuraMark(t, e, 0);
        else
            c->statusFlags &= ~bit;
    }
    applyAura(t, c, flags);
    // Packs the variant bits into bits 0-3: 0x2000000 and 0x8000000 together give 2 + 8 = 10.
    int marks = 0;
    for (int k = 0; k < VARIANT_MARKS; k++)
        if (flags & (SR_VARIANT_FIRST << k))
            marks |= 1 << k;
    setVariantMarks(t, marks);
}

// With a rider, animNo takes the rider graphic and the record's own graphic goes to the rider
// sprite call. The test is for above 0, so both 0 and FFFFFFFF, which reads as -1, mean no rider.
void applyGraphics(ACTION* t, const STATUS_RECORD& r)
{
    if (r.riderGraphic > 0) {
        t->animNo = r.riderGraphic;
        setRiderSprite(t, r.graphic, r.riderGraphic);
    } else {
        setRiderSprite(t, r.graphic, 0);
        t->animNo = r.graphic;
    }
    setSecondSprite(t, r.secondGraphic > 0 ? r.secondGraphic : -1);
    // Tests animNo after the choice above, so for a mounted figure the rider graphic decides.
    if (t->animNo >= PART_FLAG_BODY_FIRST && t->animNo <= PART_FLAG_BODY_LAST) {
        t->attrFlagMask = PART_FLAGS;
        t->attrFlagBits = PART_FLAGS;
    }
}

void applyRecord(const STATUS_RECORD& r)
{
    // The record has been read completely by now, so dropping it does not disturb the one after
    // it.
    int pos = toCombatantIndex(r.position);
    if (pos < 0) {
        badStatusRecords++;
        logOnce("battle: status record for position %d dropped", r.position);
        return;
    }
    ACTION* t = pCombatant[pos];
    if (!t) {
        t = createCombatant(pos);
        if (!t) {
            logOnce("battle: no task for the combatant of position %d", pos);
            return;
        }
        pCombatant[pos] = t;
        resetCombatantQueues(pos);   // a new figure starts with empty queues
    }
    COMBATANT* c = combatantOf(t);
    copyTextCut(t->charaText + CHARA_NAME, r.name, NAME_SIZE);
    t->level = r.level;
    t->lp = r.lp;
    t->maxLp = r.maxLp;
    t->fp = r.fp;
    t->maxFp = r.maxFp;
    // Graphics go before flags, because applyFlags may step the fallen motion to its end and
    // animNo should already be the new one by then.
    applyGraphics(t, r);
    applyFlags(t, c, r.flags);
    setKnownFlag(pos);
    stepBattleAnimation(t, 0);
}

// The lowest set bit wins: flags 0x6 show 110089, the entry for 0x2. With none of the five bits
// set, -1 is passed.
void showNoticeOf(int flags)
{
    for (size_t i = 0; i < kFieldNoticeGraphic.size(); i++)
        if (flags & (1 << i)) {
            showFieldNotice(kFieldNoticeGraphic[i]);
            return;
        }
    showFieldNotice(-1);
}

// "P|..." and "A|...": hexadecimal fields after the letter and a '|'.
void takePrompt(const char* text)
{
    // Preloaded with the present values, because sscanf leaves alone what it does not reach:
    // "P|3|1" changes only nextOwnPosition and turnFlags.
    unsigned v[6] = {(unsigned)nextOwnPosition, (unsigned)turnFlags,        (unsigned)skillMask,
                     (unsigned)petTechMask,     (unsigned)turnPromptValue5, (unsigned)battlePetSlot};
    if (std::strlen(text) < 2)
        return;
    std::sscanf(text + 2, "%X|%X|%X|%X|%X|%X", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    nextOwnPosition = (int)v[0];
    turnFlags = (int)v[1];
    skillMask = (int)v[2];
    petTechMask = (int)v[3];
    turnPromptValue5 = (int)v[4];
    // the mount's pet row, 0-4; FFFFFFFF (or anything else) none
    battlePetSlot = v[5] <= 4 ? (int)v[5] : -1;
    // A kept -1 comes back here as FFFFFFFF, so that value is not logged; a 7 also gives -1, but
    // with a log line.
    if (v[5] > 4 && v[5] != 0xFFFFFFFFu)
        logOnce("battle: prompt's pet row %u out of range", v[5]);
}

// Mask and turn are taken together or not at all; with one number missing both keep their old
// values.
void takeCommanded(const char* text)
{
    unsigned mask = (unsigned)commandedMask, turn = (unsigned)commandedTurn;
    if (std::strlen(text) < 2)
        return;
    if (std::sscanf(text + 2, "%X|%X", &mask, &turn) < 2) {
        logOnce("battle: commanded mask without its turn");
        return;
    }
    commandedMask = (int)mask;
    commandedTurn = (int)turn;
    if (firstTurnArmed) {
        firstTurnArmed = 0;
        turnNumber = commandedTurn;
    }
    // Comes last, when the new mask and turn are already stored.
    markCommandedCombatants();
}

}   // namespace

void clearBattleTexts()
{
    for (BATTLE_TEXT_RING* r : {&battleStatusRing, &battleMovieRing}) {
        r->readIndex = 0;
        r->unread = 0;
        for (auto& s : r->slots)
            s[0] = 0;
    }
    battleStatusText[0] = 0;
    battleMovieText[0] = 0;
}

// Clears both rings, so texts that arrived before this call and were not yet taken are lost.
void beginBattle(int kind, int fieldGraphic)
{
    battleStart = 1;
    battleKind = kind;
    turnCounterOn = kind == 2 ? 1 : 0;
    battleFieldGraphic = fieldGraphic;
    clearBattleTexts();
    firstTurnArmed = 1;
}

// Returns 1 if the text was stored. A full ring keeps its older texts and refuses the new one, so
// the order of the waiting texts never changes.
int pushBattleText(BATTLE_TEXT_RING& ring, const char* text)
{
    if (!text)
        return 0;
    if (ring.unread >= BATTLE_RING_SLOTS) {
        logOnce("battle: %d texts wait unread, a new one is dropped", ring.unread);
        return 0;
    }
    // The first free slot lies behind the unread ones: with readIndex on the last slot and one
    // text unread, the sum equals BATTLE_RING_SLOTS and wraps to slot 0.
    int slot = (ring.readIndex + ring.unread) % BATTLE_RING_SLOTS;
    copyTextCut(ring.slots[slot].data(), text, BATTLE_TEXT_SIZE);
    ring.unread++;
    return 1;
}

// On 0 the output is left untouched. A text longer than size is cut, and its slot is released all
// the same.
int takeBattleText(BATTLE_TEXT_RING& ring, char* out, int size)
{
    if (ring.unread <= 0 || !out || size <= 0)
        return 0;
    copyTextCut(out, ring.slots[ring.readIndex].data(), size);
    ring.readIndex = (ring.readIndex + 1) % BATTLE_RING_SLOTS;
    ring.unread--;
    return 1;
}

// The order of the tests matters: C, P and A are settled by the first letter alone, but the 'U'
// test precedes the 'M' test, so "MU" is an end view and not an action text.
BattleTextKind battleTextKind(const char* text)
{
    if (!text || !text[0])
        return BTEXT_NONE;
    switch (text[0]) {
    case 'C': return BTEXT_STATUS;
    case 'P': return BTEXT_PROMPT;
    case 'A': return BTEXT_COMMANDED;
    default: break;
    }
    if (text[1] == 'U')
        return BTEXT_END_VIEW;
    if (text[0] == 'M')
        return BTEXT_ACTION;
    return BTEXT_NONE;
}

// Prompts and commanded masks can overtake status texts that arrived earlier and still wait in
// their ring.
void takeBattleMessage(const char* text)
{
    switch (battleTextKind(text)) {
    case BTEXT_STATUS: pushBattleText(battleStatusRing, text); break;
    case BTEXT_PROMPT: takePrompt(text); break;
    case BTEXT_COMMANDED: takeCommanded(text); break;
    case BTEXT_END_VIEW: battleEndNotice = 1; break;
    case BTEXT_ACTION: pushBattleText(battleMovieRing, text); break;
    default: break;
    }
}

// Skips non-digits before the number and consumes the one character that ends it: "1F|20" gives 1
// * 16 + 15 = 31 and leaves the cursor on the 2. An empty field gives 0 and uses up just its '|'.
// A cursor outside the text size gives 0 and stays where it is.
int readBattleHex(const char* text, int* cursor)
{
    if (!text || !cursor)
        return 0;
    int p = *cursor;
    if (p < 0 || p >= BATTLE_TEXT_SIZE)
        return 0;
    uint32_t value = 0;
    bool digits = false;
    while (p < BATTLE_TEXT_SIZE && text[p]) {
        char ch = text[p];
        if (isHexDigit(ch)) {
            // Unsigned, so further digits push out the top ones without signed overflow: 123456789
            // ends as 23456789.
            value = value * 16 + (uint32_t)hexValue(ch);
            digits = true;
            p++;
            continue;
        }
        p++;
        if (ch == '|' || digits)
            break;
    }
    *cursor = p;
    // Values from 80000000 up turn negative, which is how FFFFFFFF becomes the -1 that callers
    // treat as none.
    return (int)value;
}

void readBattleTextField(const char* text, int* cursor, char* out, int size)
{
    if (!out || size <= 0)
        return;
    // Set first so that the output is a valid empty string on the early return as well.
    out[0] = 0;
    if (!text || !cursor || *cursor < 0 || *cursor >= BATTLE_TEXT_SIZE)
        return;
    int p = *cursor, n = 0;
    bool full = false;
    while (p < BATTLE_TEXT_SIZE && text[p] && text[p] != '|') {
        // A byte with its high bit set is taken together with the next one, so a second byte that
        // happens to equal '|' does not end the field.
        int len = ((uint8_t)text[p] & 0x80) && p + 1 < BATTLE_TEXT_SIZE && text[p + 1] ? 2 : 1;
        // Whole characters only; once one does not fit the rest is skipped.
        if (!full && n + len <= size - 1) {
            std::memcpy(out + n, text + p, (size_t)len);
            n += len;
        } else {
            // With size 29 there is room for 28 bytes: at n = 27 a two-byte character no longer
            // fits, and a single byte after it is left out too.
            full = true;
        }
        // Moves on even when the output is full, so the cursor still reaches the next field.
        p += len;
    }
    out[n] = 0;
    if (p < BATTLE_TEXT_SIZE && text[p] == '|')
        p++;
    *cursor = p;
    // Done only after the field has been cut out, so a character produced by unescaping cannot be
    // taken for a separator.
    unescapeString(out);
}

void parseBattleStatus()
{
    // Skips the letter and its '|'. A shorter text starts at its terminator instead, which gives
    // flags 0 and no records.
    int cursor = 2;
    if (std::strlen(battleStatusText) < 2)
        cursor = (int)std::strlen(battleStatusText);
    battleStatusFlags = readBattleHex(battleStatusText, &cursor);
    // Once the battle is over, the notice and the combatants stay as they were.
    if (battleStatusFlags & BSTATUS_BATTLE_OVER)
        return;
    showNoticeOf(battleStatusFlags);
    // Ends for any content, since reading a position uses up at least one character whenever one
    // is left.
    while (cursor < BATTLE_TEXT_SIZE && battleStatusText[cursor]) {
        STATUS_RECORD r{};
        readRecord(battleStatusText, &cursor, r);
        applyRecord(r);
    }
}
