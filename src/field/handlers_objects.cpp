/*
 * Turns the server's object messages into characters, items and gold piles on the map, and keeps
 * the party table pointing at the right character tasks. A "C" text is cut at its TABs, each part
 * is classified by how many fields it has, and its reader checks the numbers before anything on
 * the field is touched. Bad entries are logged and dropped one by one, so the rest of the message
 * still counts. "CD" removes objects and clears the party's pointers to them; "PP" writes points
 * into tasks that exist by then.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/log.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/map.h"
#include "field/chara.h"
#include "field/objects.h"
#include "field/player.h"
#include "field/seams.h"
#include "graphics/displist.h"
#include "graphics/graphicnumber.h"
#include "field/handlers.h"

namespace {

constexpr char ENTRY_SEPARATOR = '\t';
// Counts the ending zero, so the longest entry accepted is 4095 bytes.
constexpr int ENTRY_MAX = 4096;
constexpr int NUMBER_MAX = 16;
constexpr int TEXT_MAX = 255;
constexpr int ITEM_NAME_READ = 1023;
constexpr int PARTY_SLOT_COUNT = 5;

// Field numbers of a character entry.
enum CharaField {
    CF_TYPE = 1,
    CF_ID,
    CF_X,
    CF_Y,
    CF_DIR,
    CF_GRAPHIC,
    CF_LEVEL,
    CF_VALUE,
    CF_NAME,
    CF_TITLES,
    // Field 11; classifyObjectEntry takes an entry that has it for a character, so inserting a
    // field above changes that test too.
    CF_MARK40,
    CF_MARK80,
    CF_UNUSED,
    CF_TEXT2,
    CF_EXTRA,
};

// Field n when it is a number of at most maxDigits digits of the base
// (10 or 62) with an optional '-'; false when empty or holding another letter.
bool numberField(const char* entry, int n, int base, size_t maxDigits, int* out)
{
    // The buffer holds more than the digit limits of both callers, so an overlong number that gets
    // cut to 16 characters is still too long and is refused, not read as a smaller one.
    char buf[NUMBER_MAX + 1];
    getStringToken(entry, '|', n, NUMBER_MAX, buf);
    const char* p = buf[0] == '-' ? buf + 1 : buf;
    // Refuses an empty field and a lone '-'. The sign does not count towards maxDigits.
    if (!*p || std::strlen(p) > maxDigits)
        return false;
    for (const char* q = p; *q; q++) {
        bool digit = *q >= '0' && *q <= '9';
        bool letter = (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z');
        if (!digit && !(base == 62 && letter))
            return false;
    }
    *out = base == 62 ? a62toi(buf) : std::atoi(buf);
    return true;
}

// Nine digits reach 999999999, which fits a 32-bit int; ten might not.
bool decimalField(const char* entry, int n, int* out) { return numberField(entry, n, 10, 9, out); }

// Five base-62 digits reach 62^5 - 1 = 916132831, which still fits a 32-bit int; six would not.
bool base62Field(const char* entry, int n, int* out) { return numberField(entry, n, 62, 5, out); }

// A marker field: set when a number other than 0.
int markerField(const char* entry, int n)
{
    int v = 0;
    return decimalField(entry, n, &v) && v != 0 ? 1 : 0;
}

bool onMap(int x, int y) { return x >= 0 && y >= 0 && x < mapWidth && y < mapHeight; }

// Field n unescaped into out (size bytes with the zero).
void textField(const char* entry, int n, char* out, int size)
{
    out[0] = '\0';
    getStringToken(entry, '|', n, size - 1, out);
    makeStringFromEscaped(out);
}

struct CharaEntry {
    int type, id, x, y, dir, graphic, level, value, mark40, mark80;
    char name[TEXT_MAX + 1];
    char titles[TEXT_MAX + 1];
    char text2[TEXT_MAX + 1];
};

// The numbers of a character entry; false (logged) when one is missing or out of range.
bool readCharaEntry(const char* entry, CharaEntry* c)
{
    // These six fields are required. Reading stops at the first bad one and leaves the later
    // members unset, so the caller must not use c after false.
    if (!decimalField(entry, CF_TYPE, &c->type) || !base62Field(entry, CF_ID, &c->id) ||
        !decimalField(entry, CF_X, &c->x) || !decimalField(entry, CF_Y, &c->y) ||
        !decimalField(entry, CF_DIR, &c->dir) || !decimalField(entry, CF_GRAPHIC, &c->graphic)) {
        logOnce("C: character entry with a missing or bad number; dropped");
        return false;
    }
    if (!onMap(c->x, c->y) || c->dir < 0 || c->dir > 7 || c->graphic < 0) {
        logOnce("C: character entry at (%d, %d) direction %d graphic %d; dropped", c->x, c->y, c->dir, c->graphic);
        return false;
    }
    // Level and value are optional: a missing or malformed one becomes 0 and the entry is kept.
    if (!decimalField(entry, CF_LEVEL, &c->level))
        c->level = 0;
    if (!base62Field(entry, CF_VALUE, &c->value))
        c->value = 0;
    c->mark40 = markerField(entry, CF_MARK40);
    c->mark80 = markerField(entry, CF_MARK80);
    // Replaced after the range check, so the check and its log line see the number the server
    // sent.
    c->graphic = replaceSpriteNo(c->graphic);
    textField(entry, CF_NAME, c->name, sizeof c->name);
    // The titles are one escaped field holding a '|' record: unescaped once
    // here, its own fields later.
    textField(entry, CF_TITLES, c->titles, sizeof c->titles);
    textField(entry, CF_TEXT2, c->text2, sizeof c->text2);
    return true;
}

// Slot of the used party entry with this id, or -1. Slot 0 is the leader's, which the callers rely
// on.
int partySlotOf(int id)
{
    for (int i = 0; i < PARTY_SLOT_COUNT; i++)
        if (partyTable[i].used && partyTable[i].objectId == id)
            return i;
    return -1;
}

// The own character's entry: made when missing, else its graphic changes.
ACTION* ownCharaEntry(const CharaEntry& c)
{
    // A character that already exists keeps its cell and direction; x, y and dir of the entry
    // count just when it is created.
    if (pPlayerChara) {
        setPlayerGraphic(c.graphic, playerStatus.direction);
    } else {
        setPlayerChara(c.graphic, c.x, c.y, c.dir);
        reapplyPlayerNames();
    }
    fieldDataWait = (uint8_t)(fieldDataWait & ~FIELD_WAIT_OBJECTS);
    updateViewWindow();
    setPlayerNames(c.name, c.titles, c.level, c.value, c.mark40, c.mark80);
    if ((playerStatus.nameFlags & PLAYER_LEADER) && partyTable[0].used) {
        partyTable[0].valueN2 = playerStatus.level;
        copyTextCut(partyTable[0].name, playerStatus.name, (int)sizeof partyTable[0].name);
    }
    // The party message may have come before this character was on the field, leaving the slot
    // without a task; the link is made up for here.
    int slot = partySlotOf(c.id);
    if (slot >= 0) {
        partyTable[slot].task = pPlayerChara;
        setPlayerInParty();
        if (slot == 0)
            setPlayerLeader();
    }
    return pPlayerChara;
}

ACTION* otherCharaEntry(const CharaEntry& c)
{
    setCharaObject(c.id, c.graphic, c.x, c.y, c.dir, c.name, c.titles, c.text2, c.level, c.value, c.mark40, c.mark80,
                   c.type);
    ACTION* task = getObjectTask(c.id);
    int slot = partySlotOf(c.id);
    if (slot >= 0) {
        partyTable[slot].task = task;
        markCharaInParty(task, slot == 0 ? 1 : 0);
    }
    return task;
}

void charaEntry(const char* entry)
{
    CharaEntry c;
    if (!readCharaEntry(entry, &c))
        return;
    // Only the id tells the own character from others, so playerStatus.objectId must be set before
    // its entry arrives.
    ACTION* task = c.id == playerStatus.objectId ? ownCharaEntry(c) : otherCharaEntry(c);
    if (!task)
        return;
    // An entry without the extra field takes away what an earlier one attached. The pointer is
    // cleared with the deletion so that it does not outlive the action.
    if (fieldExists(entry, '|', CF_EXTRA)) {
        parseCharaExtra(task, entry, CF_EXTRA);
    } else if (CHARA_WORK* w = charaWork(task); w && w->attached) {
        deleteAction(w->attached);
        w->attached = nullptr;
    }
}

// Item entry: 1 id, 2 x, 3 y, 4 graphic, 5 value, 6 name, 7 extra.
void itemEntry(const char* entry)
{
    int id, x, y, graphic, value, extra;
    if (!base62Field(entry, 1, &id) || !decimalField(entry, 2, &x) || !decimalField(entry, 3, &y) ||
        !decimalField(entry, 4, &graphic)) {
        logOnce("C: item entry with a missing or bad number; dropped");
        return;
    }
    if (!onMap(x, y) || graphic < 0) {
        logOnce("C: item entry at (%d, %d) graphic %d; dropped", x, y, graphic);
        return;
    }
    if (!base62Field(entry, 5, &value))
        value = 0;
    if (!base62Field(entry, 7, &extra))
        extra = 0;
    char name[ITEM_NAME_READ + 1];
    textField(entry, 6, name, sizeof name);
    setItemObject(id, graphic, x, y, 0, value, name, extra);
}

// Gold entry: 1 id, 2 x, 3 y, 4 amount.
void goldEntry(const char* entry)
{
    int id, x, y, amount;
    if (!base62Field(entry, 1, &id) || !decimalField(entry, 2, &x) || !decimalField(entry, 3, &y) ||
        !decimalField(entry, 4, &amount)) {
        logOnce("C: gold entry with a missing or bad number; dropped");
        return;
    }
    if (!onMap(x, y)) {
        logOnce("C: gold entry at (%d, %d); dropped", x, y);
        return;
    }
    char text[32];
    // The amount doubles as the pile's name: 250 gives "250 GOLD" with graphic 27402, the first
    // pile whose limit is not below 250.
    std::snprintf(text, sizeof text, "%d GOLD", amount);
    setGoldObject(id, goldPileGraphic(amount), x, y, 0, amount, text);
}

}   // namespace

int goldPileGraphic(int amount)
{
    struct Pile {
        int upTo, graphic;
    };
    // Limits are inclusive and must stay in rising order, since the first match wins: 49 gives
    // 27400 and 50 gives 27401. Above 999999 the loop finds nothing and GOLD_PILE_MOST is used.
    static constexpr Pile piles[] = {
        {49, 27400},    {99, 27401},    {999, 27402},    {4999, 27403},   {9999, 27404},
        {49999, 27405}, {99999, 27406}, {499999, 27407}, {999999, 27408},
    };
    for (const Pile& p : piles)
        if (amount <= p.upTo)
            return p.graphic;
    return GOLD_PILE_MOST;
}

int classifyObjectEntry(const char* entry)
{
    // The longest kind is tested first: a character entry also has fields 6 and 4, and an item
    // entry has field 4, so another order would misread them.
    if (fieldExists(entry, '|', CF_MARK40))
        return ENTRY_CHARA;
    if (fieldExists(entry, '|', 6))
        return ENTRY_ITEM;
    if (fieldExists(entry, '|', 4))
        return ENTRY_GOLD;
    return ENTRY_NONE;
}

// "C": characters, items and gold piles, one '|' entry per TAB-separated part.
void recvC(int, const char* text)
{
    if (loggingOut || inBattle || !text)
        return;
    char entry[ENTRY_MAX];
    for (const char* p = text; *p;) {
        const char* end = std::strchr(p, ENTRY_SEPARATOR);
        size_t len = end ? (size_t)(end - p) : std::strlen(p);
        // An entry exactly as long as the buffer is refused as well, because the zero needs a
        // byte. The loop then goes on with the next entry.
        if (len >= sizeof entry) {
            logOnce("C: entry of %zu bytes; dropped", len);
        } else {
            std::memcpy(entry, p, len);
            entry[len] = '\0';
            switch (classifyObjectEntry(entry)) {
            case ENTRY_CHARA: charaEntry(entry); break;
            case ENTRY_ITEM: itemEntry(entry); break;
            case ENTRY_GOLD: goldEntry(entry); break;
            default: break;
            }
        }
        if (!end)
            break;
        p = end + 1;
    }
}

// "CD": ids removed, ','-separated, until an empty field.
void recvCD(int, const char* text)
{
    if (loggingOut || !text)
        return;
    for (int n = 1;; n++) {
        char f[NUMBER_MAX + 1];
        getStringToken(text, ',', n, NUMBER_MAX, f);
        // An empty field ends the list even if ids follow: "a,,b" removes a alone.
        if (!f[0])
            break;
        int id;
        if (!numberField(f, 1, 62, 5, &id)) {
            logOnce("CD: id field %d is not a number; skipped", n);
            continue;
        }
        removeObject(id);
        // The slot stays used but loses its task, which would otherwise point at a removed object.
        // A later "C" entry for the same id links it again.
        for (PARTY_DATA& p : partyTable)
            if (p.used && p.objectId == id)
                p.task = nullptr;
    }
}

// "PP": up to 5 groups of id, LP, max LP, FP, max FP.
void recvPP(int, const char* text)
{
    if (!text)
        return;
    for (int g = 0; g < PARTY_SLOT_COUNT; g++) {
        // Group 0 starts at field 1, group 1 at field 6. An empty id ends the message, while a bad
        // number skips just its own group.
        int base = g * 5 + 1;
        char idText[NUMBER_MAX + 1];
        getStringToken(text, '|', base, NUMBER_MAX, idText);
        if (!idText[0])
            break;
        int id, v[4];
        if (!base62Field(text, base, &id) || !decimalField(text, base + 1, &v[0]) ||
            !decimalField(text, base + 2, &v[1]) || !decimalField(text, base + 3, &v[2]) ||
            !decimalField(text, base + 4, &v[3])) {
            logOnce("PP: group %d with a missing or bad number; skipped", g + 1);
            continue;
        }
        // Members without a task on the field are passed over. All five numbers were read by now,
        // so a task never gets half a group.
        ACTION* t = id == playerStatus.objectId ? pPlayerChara : getObjectTask(id);
        if (!t)
            continue;
        t->lp = v[0];
        t->maxLp = v[1];
        t->fp = v[2];
        t->maxFp = v[3];
    }
}
