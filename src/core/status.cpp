#include "core/status.h"

#include <cstdlib>
#include <cstring>

#include "core/gamedata.h"
#include "core/tokens.h"

MaskedRecord openMaskedRecord(const char* record)
{
    MaskedRecord r{record, getInteger62Token(record, '|', 1), 2};
    if (r.mask == -1)
        r.mask = 0;
    return r;
}

int MaskedRecord::field(int bit)
{
    // Fields are consumed in bit order; callers ask for bits ascending.
    if (!(mask & 1) && !(mask & (1 << bit)))
        return 0;
    return nextField++;
}

int MaskedRecord::number(int bit, int32_t* out)
{
    int f = field(bit);
    if (!f)
        return 0;
    *out = getIntegerToken(record, '|', f);
    return 1;
}

int MaskedRecord::text(int bit, char* out, int outSize)
{
    int f = field(bit);
    if (!f)
        return 0;
    char buf[1024];
    getStringToken(record, '|', f, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    if (static_cast<int>(std::strlen(buf)) >= outSize)
        return 0;
    std::strcpy(out, buf);
    return 1;
}

int fillStatusCP(const char* record)
{
    if (loggingOut || !record)
        return 0;
    MaskedRecord r = openMaskedRecord(record);
    PLAYER_STATUS& s = playerStatus;
    r.number(1, &s.lp);
    r.number(2, &s.maxLp);
    r.number(3, &s.fp);
    r.number(4, &s.maxFp);
    for (int i = 0; i < 5; i++)
        r.number(5 + i, &s.pointStats[i]);
    for (int i = 0; i < 3; i++)
        r.number(10 + i, &s.valueC10[i]);
    r.number(13, &s.valueC13);
    r.number(14, &s.valueC14);
    r.number(15, &s.level);
    for (int i = 0; i < 6; i++)
        r.number(16 + i, &s.valueC16[i]);
    r.number(22, &s.valueC22);
    for (int i = 0; i < 4; i++)
        r.number(23 + i, &s.attributes[i]);
    r.number(27, &s.gold);
    r.number(28, &s.titleInUse);
    r.text(29, s.name, sizeof s.name);
    r.text(30, s.nickname, sizeof s.nickname);
    return r.mask;
}

int fillStatusCP2(const char* record)
{
    if (loggingOut || !record)
        return 0;
    MaskedRecord r = openMaskedRecord(record);
    PLAYER_STATUS& s = playerStatus;
    for (int i = 0; i < 4; i++)
        r.number(1 + i, &s.valueD1[i]);
    for (int i = 0; i < 6; i++)
        r.number(5 + i, &s.valueD5[i]);
    r.number(11, &s.valueD11);
    r.number(12, &s.injuryLevel);
    int32_t v;
    if (r.number(13, &v))
        s.statusTextIndex = static_cast<int16_t>(v);
    r.number(14, &s.valueD14);
    r.number(15, &s.rebirthValue);
    r.number(16, &s.valueD16);
    r.number(17, &s.valueD17);
    if (r.number(18, &v))
        s.speedPercent = v <= 0 ? 100 : v;
    return r.mask;
}

namespace {

// One item group of 13 fields starting at field f.
void fillItemGroup(ITEM_DATA& it, const char* record, int f, bool clearName)
{
    char buf[1024];
    getStringToken(record, '|', f, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    if (buf[0] == '\0') {
        it.used = 0;
        if (clearName)
            it.name[0] = '\0';
        return;
    }
    it.used = 1;
    if (std::strlen(buf) < sizeof it.name)
        std::strcpy(it.name, buf);
    int count = getIntegerToken(record, '|', f + 1);
    it.count = count < 0 ? 0 : count;
    char text[768];
    getStringToken(record, '|', f + 2, sizeof text - 1, text);
    makeStringFromEscaped(text);
    setItemText(&it, text);
    it.graphicNo = getIntegerToken(record, '|', f + 3);
    it.valueI6 = static_cast<int16_t>(getIntegerToken(record, '|', f + 4));
    it.valueI7 = static_cast<int16_t>(getIntegerToken(record, '|', f + 5));
    it.valueI8 = static_cast<int16_t>(getIntegerToken(record, '|', f + 6));
    it.valueI9 = getIntegerToken(record, '|', f + 7);
    it.flags = static_cast<int16_t>(getIntegerToken(record, '|', f + 8));
    it.valueI11 = getIntegerToken(record, '|', f + 9);
    it.valueI12 = getIntegerToken(record, '|', f + 10);
    it.stackCount = getIntegerToken(record, '|', f + 11);
    getStringToken(record, '|', f + 12, sizeof buf - 1, buf);
    makeStringFromEscaped(buf);
    if (std::strlen(buf) < sizeof it.name2)
        std::strcpy(it.name2, buf);
}

}   // namespace

void fillItemsIA(const char* record)
{
    if (loggingOut || !record)
        return;
    for (int s = 0; s < ITEM_SLOT_COUNT; s++)
        fillItemGroup(itemTable[s], record, 2 + 13 * s, true);
}

void fillItemsI(const char* record)
{
    if (loggingOut || !record)
        return;
    for (int g = 0; fieldExists(record, '|', 2 + 14 * g); g++) {
        int f = 1 + 14 * g;
        int slot = getIntegerToken(record, '|', f);
        if (slot < 0 || slot >= ITEM_SLOT_COUNT)
            continue;
        fillItemGroup(itemTable[slot], record, f + 1, false);
    }
}

void swapItems(int a, int b)
{
    if (loggingOut)
        return;
    if (a < 0 || a >= ITEM_SLOT_COUNT || b < 0 || b >= ITEM_SLOT_COUNT)
        return;
    ITEM_DATA t = itemTable[a];
    itemTable[a] = itemTable[b];
    itemTable[b] = t;
    // A record landing on an equipment slot is in effect.
    if (a < EQUIP_SLOT_COUNT)
        itemTable[a].flags = (int16_t)(itemTable[a].flags | ITEM_EQUIPPED);
    if (b < EQUIP_SLOT_COUNT)
        itemTable[b].flags = (int16_t)(itemTable[b].flags | ITEM_EQUIPPED);
}

void setPlayerId(int id) { playerStatus.objectId = id; }
