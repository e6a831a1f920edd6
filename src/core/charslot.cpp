#include "core/charslot.h"

#include <cstring>

#include "core/tokens.h"

int isCharSlotUsed(int slot)
{
    if (slot < 0 || slot > 1)
        return -1;
    return charSlot[slot].name[0] ? 1 : 0;
}

int hasCharName(const char* name)
{
    for (const auto& c : charSlot)
        if (std::strcmp(c.name, name) == 0)
            return 1;
    return 0;
}

int clearCharSlot(int slot)
{
    if (slot < 0 || slot > 1)
        return -1;
    std::memset(&charSlot[slot], 0, sizeof charSlot[slot]);
    return 0;
}

int setCharSlot(char* name, char* record)
{
    makeStringFromEscaped(name);
    makeStringFromEscaped(record);
    int slot = getIntegerToken(record, '|', 1);
    if (slot < 0 || slot > 1)
        return -1;
    CHAR_LIST_DATA& c = charSlot[slot];
    std::memset(&c, 0, sizeof c);
    if (std::strlen(name) <= 16)
        std::strcpy(c.name, name);
    else
        std::strcpy(c.name, "???");
    c.listNumber = (int16_t)getIntegerToken(record, '|', 3);
    c.listCount = getIntegerToken(record, '|', 13);
    c.lookGraphic = getIntegerToken(record, '|', 2);
    c.extraValue = getIntegerToken(record, '|', 18);
    c.deletable = getIntegerToken(record, '|', 19);
    for (int k = 0; k < 5; k++)
        c.pointValues[k] = getIntegerToken(record, '|', 4 + k);
    for (int k = 0; k < 4; k++)
        c.attributeValues[k] = getIntegerToken(record, '|', 9 + k) / 10;
    c.charId = getIntegerToken(record, '|', 15);
    c.lookSet = getIntegerToken(record, '|', 17);
    getStringToken(record, '|', 16, sizeof c.listText - 1, c.listText);
    return 0;
}
