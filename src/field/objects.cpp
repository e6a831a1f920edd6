/*
 * Keeps a fixed table of map objects and ties entries to the tasks that show them. The set
 * functions look an id up, make entry and task when it is new, and write the data to both;
 * addObjectEntry stores data alone and leaves the task to a later createObjectTask or
 * createObjectTasks. Shared counters hold the entries taken, one past the highest taken index, the
 * next free slot and the slot of the last lookup. Cell queries read the position from the task, so
 * an entry without one stands nowhere. Drop a task before releasing its entry, since releasing
 * just clears the pointer.
 */
#include "field/objects.h"

#include <cstdlib>
#include <cstring>

#include "core/action.h"
#include "core/gamedata.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "field/chara.h"
#include "field/map.h"
#include "field/player.h"

namespace {

constexpr int TEXT_FIELD_MAX = 255;
constexpr const char* NO_NAME = "???";

bool validIndex(int i) { return i >= 0 && i < FIELD_OBJECT_MAX; }

bool fits(const char* text, size_t limit) { return text && std::strlen(text) <= limit; }

// Copies text into a field of limit bytes plus a zero when it fits.
template <size_t N> void storeText(char (&field)[N], const char* text)
{
    static_assert(N >= 1);
    // N counts the terminating zero. A null or overlong text leaves the old content in place
    // instead of being cut: 16 letters enter a char[17], 17 do not.
    if (fits(text, N - 1))
        std::strcpy(field, text);
}

void storeTaskText(ACTION* t, int offset, int size, const char* text)
{
    // size is the room of the slot in charaText with its zero, so size - 1 characters is the
    // longest text taken.
    if (fits(text, (size_t)size - 1))
        std::strcpy(t->charaText + offset, text);
}

// Field n of a '|' title text, unescaped when asked.
void titleField(const char* titleText, int n, bool unescape, char (&out)[TEXT_FIELD_MAX + 1])
{
    // Emptied first, so a null titleText yields an empty field, and storing that wipes the old
    // title.
    out[0] = '\0';
    if (!titleText)
        return;
    getStringToken(titleText, '|', n, TEXT_FIELD_MAX, out);
    if (unescape)
        makeStringFromEscaped(out);
}

int drawClassOf(int objectType, int level)
{
    int c = getObjectDrawClass(objectType);
    // Both level bits are needed: 0x140 turns 4096 into 4096 | 0x400000, while 0x100 or 0x40 alone
    // changes nothing.
    if (c == DRAWCLASS_OTHER && (level & 0x100) && (level & 0x40))
        c |= DRAWCLASS_NO_MIRROR;
    return c;
}

// A new entry with its task; -1 when the table is full or no task came.
int newObjectWithTask(int id, int graphicNo, int gridX, int gridY, int dir, int kindMask)
{
    int i = allocObject();
    if (i < 0)
        return -1;
    // The slot is already counted at this point, so a failed createChara has to give it back.
    ACTION* t = createChara(graphicNo, gridX, gridY, dir);
    if (!t) {
        releaseObject(i);
        return -1;
    }
    FIELD_OBJECT& o = fieldObject[i];
    // Wipes what a former object left in the slot. pendingDir needs its own -1 afterwards, because
    // the zero from the wipe is a possible direction.
    o = FIELD_OBJECT{};
    o.useFlag = OBJECT_USED;
    o.kindMask = (int16_t)kindMask;
    o.id = id;
    o.pendingDir = -1;
    o.task = t;
    // The index is what objectOfTask uses to get from the task back to the entry.
    if (CHARA_WORK* w = charaWork(t))
        w->objectIndex = i;
    return i;
}

// Titles of a character entry, on the entry and on its task.
void storeTitles(FIELD_OBJECT& o, int objectType, const char* titleText, const char* subText)
{
    char f[TEXT_FIELD_MAX + 1];
    ACTION* t = o.task;
    titleField(titleText, 1, true, f);
    if (fits(f, OBJECT_NAME_MAX)) {
        std::strcpy(o.title1, f);
        if (t)
            std::strcpy(t->charaText + CHARA_NICK, f);
    }
    // Type 3 has no further titles: subText is emptied, title2 and title3 are not touched.
    if (objectType == OBJTYPE_3) {
        o.subText[0] = '\0';
        return;
    }
    titleField(titleText, 2, true, f);
    if (fits(f, OBJECT_TITLE_MAX)) {
        std::strcpy(o.title2, f);
        if (t)
            std::strcpy(t->charaText + CHARA_TEXT1, f);
    }
    titleField(titleText, 3, true, f);
    if (fits(f, OBJECT_TITLE_MAX)) {
        std::strcpy(o.title3, f);
        if (t)
            std::strcpy(t->charaText + CHARA_TEXT2, f);
    }
    // subText is taken as it comes, neither split nor unescaped. The 33 below is room for 32
    // characters and the zero, like the entry's own field.
    if (fits(subText, OBJECT_TITLE_MAX)) {
        std::strcpy(o.subText, subText);
        if (t)
            storeTaskText(t, CHARA_TEXT3, 33, subText);
    }
}

void freeEntry(int i)
{
    // Id and texts stay in the freed slot, so a reader must test useFlag before using them. The
    // counters are left to releaseObject.
    FIELD_OBJECT& o = fieldObject[i];
    o.useFlag = OBJECT_FREE;
    o.flags = 0;
    o.state = 0;
    o.pendingDir = -1;
    o.task = nullptr;
}

void lowerObjectMax()
{
    // Skips all free slots at the end, which keeps the scans short. With slots 0 and 4 taken the
    // bound is 5; once 4 is freed it falls to 1.
    while (fieldObjectMax > 0 && fieldObject[fieldObjectMax - 1].useFlag == OBJECT_FREE)
        fieldObjectMax--;
}

// The party forgets a member's character with it, so that no walk moves a
// task that is gone.
void dropTask(FIELD_OBJECT& o)
{
    if (o.task) {
        for (PARTY_DATA& p : partyTable)
            if (p.task == o.task)
                p.task = nullptr;
        deleteCharaTask(o.task);
    }
    o.task = nullptr;
}

// The task of an entry after a battle or on map entry.
ACTION* makeEntryTask(int i)
{
    FIELD_OBJECT& o = fieldObject[i];
    // The entry holds graphic, cell and direction, enough to build the task anew. The caller still
    // has to copy texts and draw class.
    ACTION* t = createChara(o.graphicNo, o.gridX, o.gridY, o.dir);
    if (!t)
        return nullptr;
    o.task = t;
    if (CHARA_WORK* w = charaWork(t))
        w->objectIndex = i;
    return t;
}

bool standsOn(const FIELD_OBJECT& o, int gridX, int gridY, int kindBits)
{
    // The cell compared is the task's gx and gy, not the entry's gridX and gridY. One shared bit
    // in kindBits is enough to match.
    return o.useFlag != OBJECT_FREE && o.task && (o.kindMask & kindBits) && o.task->gx == gridX && o.task->gy == gridY;
}

}   // namespace

int findObject(int id)
{
    // Starts at the slot of the last hit and wraps round, so repeated lookups of one id end at the
    // first test. An index past fieldObjectMax makes the first loop end at once, and the second
    // covers the rest.
    int last = fieldObjectLastHit;
    if (last < 0 || last >= FIELD_OBJECT_MAX)
        last = 0;
    for (int i = last; i < fieldObjectMax; i++)
        if (fieldObject[i].useFlag != OBJECT_FREE && fieldObject[i].id == id) {
            fieldObjectLastHit = i;
            return i;
        }
    for (int i = 0; i < last && i < fieldObjectMax; i++)
        if (fieldObject[i].useFlag != OBJECT_FREE && fieldObject[i].id == id) {
            fieldObjectLastHit = i;
            return i;
        }
    return -1;
}

ACTION* getObjectTask(int id)
{
    int i = findObject(id);
    return i < 0 ? nullptr : fieldObject[i].task;
}

FIELD_OBJECT* objectOfTask(ACTION* task)
{
    // The own character is not in the table, so its task gives null, as does a task with no work
    // area or with an index out of range.
    if (!task || task == pPlayerChara)
        return nullptr;
    CHARA_WORK* w = charaWork(task);
    if (!w || !validIndex(w->objectIndex))
        return nullptr;
    FIELD_OBJECT& o = fieldObject[w->objectIndex];
    if (o.useFlag == OBJECT_FREE)
        return nullptr;
    // A companion carries its owner's index: the entry belongs to the owner.
    return &o;
}

int isObjectAt(int gridX, int gridY, int kindBits) { return getObjectIdAt(gridX, gridY, kindBits) != -1 ? 1 : 0; }

// When several objects share the cell, the one at the lowest index is returned; an empty cell
// gives -1.
int getObjectIdAt(int gridX, int gridY, int kindBits)
{
    for (int i = 0; i < fieldObjectMax; i++)
        if (standsOn(fieldObject[i], gridX, gridY, kindBits))
            return fieldObject[i].id;
    return -1;
}

// A zero mask is not tested. A nonzero mask asks for at least one of its bits, and when both are
// given the same object must meet both.
int isObjectAtWith(int gridX, int gridY, int kindBits, int flagBits, int stateBits)
{
    for (int i = 0; i < fieldObjectMax; i++) {
        const FIELD_OBJECT& o = fieldObject[i];
        if (!standsOn(o, gridX, gridY, kindBits))
            continue;
        if (flagBits && !(o.flags & flagBits))
            continue;
        if (stateBits && !(o.state & stateBits))
            continue;
        return 1;
    }
    return 0;
}

// One object on the cell without any of the given bits is enough, even if others there carry them.
// A zero mask excludes nothing.
int isObjectAtWithout(int gridX, int gridY, int kindBits, int flagBits, int stateBits)
{
    for (int i = 0; i < fieldObjectMax; i++) {
        const FIELD_OBJECT& o = fieldObject[i];
        if (standsOn(o, gridX, gridY, kindBits) && !(o.flags & flagBits) && !(o.state & stateBits))
            return 1;
    }
    return 0;
}

int getObjectKindMask(int objectType)
{
    // Types with an extra kind bit keep KIND_OTHER as well, so a query for KIND_OTHER finds them:
    // type 13 gives 1 | 16 = 17. OBJTYPE_PLAYER does not have that bit.
    switch (objectType) {
    case OBJTYPE_PLAYER: return KIND_PLAYER;
    case OBJTYPE_6:
    case OBJTYPE_13:
    case OBJTYPE_27: return KIND_OTHER | KIND_TYPE6;
    case OBJTYPE_32: return KIND_OTHER | KIND_TYPE32;
    case OBJTYPE_71: return KIND_OTHER | KIND_TYPE71;
    default: return KIND_OTHER;
    }
}

int getObjectDrawClass(int objectType)
{
    switch (objectType) {
    case OBJTYPE_PLAYER:
    case OBJTYPE_32: return DRAWCLASS_PLAYER;
    case OBJTYPE_3: return DRAWCLASS_TYPE3;
    default: return DRAWCLASS_OTHER;
    }
}

// Reserves a slot without marking it: the caller must set useFlag or give the slot back. It hands
// out fieldObjectFree and then seeks the next free slot, first above it and then from 0.
int allocObject()
{
    if (fieldObjectNum >= FIELD_OBJECT_MAX)
        return -1;
    int r = fieldObjectFree;
    if (!validIndex(r))
        return -1;
    fieldObjectNum++;
    if (fieldObjectMax < r + 1)
        fieldObjectMax = r + 1;
    for (int i = r + 1; i < FIELD_OBJECT_MAX; i++)
        if (fieldObject[i].useFlag == OBJECT_FREE) {
            fieldObjectFree = i;
            return r;
        }
    for (int i = 0; i < r; i++)
        if (fieldObject[i].useFlag == OBJECT_FREE) {
            fieldObjectFree = i;
            return r;
        }
    // That was the last free slot, so fieldObjectFree still names it. The count test at the top
    // refuses further calls until releaseObject frees something.
    return r;
}

void releaseObject(int index)
{
    if (!validIndex(index))
        return;
    freeEntry(index);
    if (fieldObjectNum > 0)
        fieldObjectNum--;
    // The hint moves to the freed slot when that is lower, or when the hint names a taken slot, as
    // it does after the table was full.
    if (index < fieldObjectFree || fieldObject[fieldObjectFree].useFlag != OBJECT_FREE)
        fieldObjectFree = index;
    lowerObjectMax();
}

// Serves first reports and updates alike. A known entry keeps its kindMask and task whatever
// objectType says; a new object that gets no slot or no task is dropped.
void setCharaObject(int id, int graphicNo, int gridX, int gridY, int dir, const char* name, const char* titleText,
                    const char* subText, int level, int value, int flag40, int flag80, int objectType)
{
    int i = findObject(id);
    if (i < 0) {
        // Applies to new objects; the zero also reaches o.dir below. Later updates store the
        // direction as given.
        if (objectType > OBJTYPE_3 && mapKind == 0 && !isCharGraphicNo(graphicNo))
            dir = 0;
        i = newObjectWithTask(id, graphicNo, gridX, gridY, dir, getObjectKindMask(objectType));
        if (i < 0)
            return;
    }
    FIELD_OBJECT& o = fieldObject[i];
    o.graphicNo = graphicNo;
    o.value = (int16_t)value;
    o.level = level;
    o.gridX = gridX;
    o.gridY = gridY;
    o.dir = dir;
    // The two bits are raised but not lowered here: a zero argument leaves a bit set earlier.
    if (flag40)
        o.flags |= OBJFLAG_40;
    if (flag80)
        o.flags |= OBJFLAG_80;
    storeText(o.name, name);
    o.drawClass = drawClassOf(objectType, level);
    o.isChara = 1;
    // An entry from addObjectEntry may still have no task; the data then waits on the entry.
    if (ACTION* t = o.task) {
        t->animNo = graphicNo;
        t->level = level;
        t->flags |= (uint32_t)o.drawClass;
        // An overlong name is passed as null, which leaves the task's old name in place, as on the
        // entry.
        storeTaskText(t, CHARA_NAME, CHARA_NICK - CHARA_NAME, fits(name, OBJECT_NAME_MAX) ? name : nullptr);
        charaValue(t) = (int16_t)value;
    }
    storeTitles(o, objectType, titleText, subText);
}

int addObjectEntry(int id, int graphicNo, int gridX, int gridY, int dir, const char* name, const char* titleText,
                   int level, int value, int flag40, int flag80, int objectType)
{
    // A known id is left unchanged and reported as 0, the same answer as for a full table.
    if (findObject(id) >= 0)
        return 0;
    int i = allocObject();
    if (i < 0)
        return 0;
    FIELD_OBJECT& o = fieldObject[i];
    o = FIELD_OBJECT{};
    o.useFlag = OBJECT_USED;
    o.kindMask = (int16_t)getObjectKindMask(objectType);
    o.id = id;
    o.graphicNo = graphicNo;
    o.value = (int16_t)value;
    o.level = level;
    o.gridX = gridX;
    o.gridY = gridY;
    o.dir = dir;
    o.pendingDir = -1;
    if (flag40)
        o.flags |= OBJFLAG_40;
    if (flag80)
        o.flags |= OBJFLAG_80;
    storeText(o.name, name);
    char f[TEXT_FIELD_MAX + 1];
    titleField(titleText, 1, false, f);
    storeText(o.title1, f);
    titleField(titleText, 2, true, f);
    storeText(o.title2, f);
    titleField(titleText, 3, true, f);
    storeText(o.title3, f);
    o.drawClass = drawClassOf(objectType, level);
    return 1;
}

void setItemObject(int id, int graphicNo, int gridX, int gridY, int dir, int itemValue, const char* name, int itemExtra)
{
    int i = findObject(id);
    if (i < 0) {
        i = newObjectWithTask(id, graphicNo, gridX, gridY, dir, KIND_ITEM);
        if (i < 0)
            return;
    }
    FIELD_OBJECT& o = fieldObject[i];
    o.graphicNo = graphicNo;
    o.itemValue = itemValue;
    o.gridX = gridX;
    o.gridY = gridY;
    o.dir = dir;
    storeText(o.itemName, name);
    o.drawClass = DRAWCLASS_ITEM;
    o.isChara = 0;
    o.itemExtra = itemExtra;
    if (ACTION* t = o.task) {
        t->animNo = graphicNo;
        std::strcpy(t->charaText + CHARA_NAME, fits(name, TASK_ITEM_NAME_MAX) ? name : NO_NAME);
        t->flags |= CHARA_ITEM;
        charaValue(t) = (int16_t)itemValue;
        if (CHARA_WORK* w = charaWork(t))
            w->itemExtra = itemExtra;
    }
}

void setGoldObject(int id, int graphicNo, int gridX, int gridY, int dir, int amount, const char* text)
{
    int i = findObject(id);
    if (i < 0) {
        i = newObjectWithTask(id, graphicNo, gridX, gridY, dir, KIND_GOLD);
        if (i < 0)
            return;
    }
    FIELD_OBJECT& o = fieldObject[i];
    o.graphicNo = graphicNo;
    o.gridX = gridX;
    o.gridY = gridY;
    o.dir = dir;
    o.goldAmount = amount;
    storeText(o.itemName, text);
    o.drawClass = DRAWCLASS_GOLD;
    o.isChara = 0;
    if (ACTION* t = o.task) {
        t->animNo = graphicNo;
        // Gold shares itemName with items, but here the limit is 16 characters.
        std::strcpy(t->charaText + CHARA_NAME, fits(text, OBJECT_NAME_MAX) ? text : NO_NAME);
        t->flags |= CHARA_GOLD;
    }
}

void removeObject(int id)
{
    // The own character lives outside the table, so its id is caught before the search.
    if (id == playerStatus.objectId) {
        deletePlayerChara();
        return;
    }
    int i = findObject(id);
    if (i < 0)
        return;
    dropTask(fieldObject[i]);
    releaseObject(i);
}

// Empties the table without deleting tasks, so a task still alive would lose its entry.
// clearObjectTable deletes them first.
void resetObjectTable()
{
    for (FIELD_OBJECT& o : fieldObject) {
        o.useFlag = OBJECT_FREE;
        o.id = 0;
        o.flags = 0;
        o.state = 0;
        o.task = nullptr;
        o.pendingDir = -1;
        o.name[0] = '\0';
    }
    fieldObjectNum = fieldObjectMax = 0;
    fieldObjectFree = fieldObjectLastHit = 0;
}

void clearObjectTable()
{
    // This pass must come before the reset, which wipes the task pointers and the bound it relies
    // on.
    for (int i = 0; i < fieldObjectMax; i++)
        if (fieldObject[i].useFlag != OBJECT_FREE)
            dropTask(fieldObject[i]);
    for (FIELD_OBJECT& o : fieldObject) {
        o.useFlag = OBJECT_FREE;
        o.id = 0;
        o.flags = 0;
        o.state = 0;
        o.task = nullptr;
        o.pendingDir = -1;
    }
    fieldObjectNum = fieldObjectMax = 0;
    fieldObjectFree = fieldObjectLastHit = 0;
}

// Slots and counters stay as they are, so createObjectTasks can rebuild the tasks from the
// entries.
void deleteObjectTasks()
{
    for (int i = 0; i < fieldObjectMax; i++) {
        FIELD_OBJECT& o = fieldObject[i];
        if (o.useFlag != OBJECT_FREE)
            dropTask(o);
        o.pendingDir = -1;
    }
}

// Nothing is deleted: a task still alive would run on with no entry pointing to it.
void forgetObjectTasks()
{
    for (FIELD_OBJECT& o : fieldObject) {
        o.task = nullptr;
        o.pendingDir = -1;
    }
}

void createObjectTasks()
{
    for (int i = 0; i < fieldObjectMax; i++) {
        FIELD_OBJECT& o = fieldObject[i];
        // Passing over entries that have a task keeps a second call from making doubles. An entry
        // whose task could not be made is tried again at the next call.
        if (o.useFlag == OBJECT_FREE || o.task)
            continue;
        ACTION* t = makeEntryTask(i);
        if (!t)
            continue;
        // The whole mask is compared, not single bits. A mask such as 17 takes the default, and
        // its task keeps what createChara gave it.
        switch (o.kindMask) {
        case KIND_OTHER:
        case KIND_PLAYER:
            t->level = o.level;
            std::strcpy(t->charaText + CHARA_NAME, o.name);
            break;
        case KIND_ITEM:
            std::strcpy(t->charaText + CHARA_NAME, fits(o.itemName, TASK_ITEM_NAME_MAX) ? o.itemName : NO_NAME);
            break;
        case KIND_GOLD:
            std::strcpy(t->charaText + CHARA_NAME, fits(o.itemName, OBJECT_NAME_MAX) ? o.itemName : NO_NAME);
            break;
        default: continue;
        }
        t->flags |= (uint32_t)o.drawClass;
    }
}

// Unlike createObjectTasks this fills the nickname slot too, and it copies name and level whatever
// the kind.
void createObjectTask(int id)
{
    if (id < 0)
        return;
    int i = findObject(id);
    if (i < 0 || fieldObject[i].task)
        return;
    FIELD_OBJECT& o = fieldObject[i];
    ACTION* t = makeEntryTask(i);
    if (!t)
        return;
    t->level = o.level;
    std::strcpy(t->charaText + CHARA_NAME, o.name);
    std::strcpy(t->charaText + CHARA_NICK, o.title1);
    t->flags |= (uint32_t)o.drawClass;
}

void resetRecentIds() { recentItemCount = 0; }

// Returns 1 when the same picture was already noted on the same cell, else notes it and returns 0.
// The first call for image 100 at 5, 6 gives 0, the second 1.
int checkRecentItem(int image, int gridX, int gridY)
{
    for (int i = 0; i < recentItemCount; i++) {
        const RECENT_ITEM& r = recentItemTable[i];
        if (r.image == image && r.gridX == gridX && r.gridY == gridY)
            return 1;
    }
    // A full table takes no more, so a further new item gives 0 at each call.
    if (recentItemCount < RECENT_ITEM_MAX)
        recentItemTable[recentItemCount++] = {image, gridX, gridY};
    return 0;
}
