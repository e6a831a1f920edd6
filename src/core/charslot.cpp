/*
 * Fills, clears and looks up the account's two character records. setCharSlot splits a '|'
 * separated record into numbered fields and replaces values outside their accepted ranges with
 * defaults, so one odd field does not reject the whole character. A slot counts as used when its
 * name is not empty.
 */
#include "core/charslot.h"

#include <cstring>

#include "core/log.h"
#include "core/tokens.h"

int isCharSlotUsed(int slot)
{
    if (slot < 0 || slot > 1)
        return -1;
    return charSlot[slot].name[0] ? 1 : 0;
}

int hasCharName(const char* name)
{
    // An empty name matches an unused slot, because a cleared record holds an empty name.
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

namespace {

constexpr int LIST_COUNT_MAX = 9999;

// The numberings a portrait may come in; below 30000 is the default figure.
bool isKnownLook(int g)
{
    return g < 30000 || (g >= 30000 && g <= 97999) || (g >= 200000 && g <= 204199) || (g >= 240000 && g <= 242799);
}

}   // namespace

int setCharSlot(char* name, char* record)
{
    makeStringFromEscaped(name);
    makeStringFromEscaped(record);
    // Checked before anything is written, so a bad slot number leaves both records as they were.
    int slot = getIntegerToken(record, '|', 1);
    if (slot < 0 || slot > 1)
        return -1;
    CHAR_LIST_DATA& c = charSlot[slot];
    // Zeroed first so that nothing of the previous character survives in fields the record does
    // not set, such as lookClass.
    std::memset(&c, 0, sizeof c);
    if (std::strlen(name) <= 16)
        std::strcpy(c.name, name);
    else
        std::strcpy(c.name, "???");
    int number = getIntegerToken(record, '|', 3);
    // Tested as an int, before narrowing: 40000 would otherwise turn into -25536 in the int16_t.
    if (number < INT16_MIN || number > INT16_MAX) {
        logOnce("CharList: list number %d out of range", number);
        number = 0;
    }
    c.listNumber = (int16_t)number;
    c.listCount = getIntegerToken(record, '|', 13);
    if (c.listCount > LIST_COUNT_MAX)
        c.listCount = LIST_COUNT_MAX;
    c.lookGraphic = getIntegerToken(record, '|', 2);
    if (!isKnownLook(c.lookGraphic)) {
        logOnce("CharList: look %d unknown", c.lookGraphic);
        c.lookGraphic = 0;   // shown as the default figure
    }
    c.extraValue = getIntegerToken(record, '|', 18);
    c.deletable = getIntegerToken(record, '|', 19);
    for (int k = 0; k < 5; k++)
        c.pointValues[k] = getIntegerToken(record, '|', 4 + k);
    // Integer division drops the last digit: 157 is stored as 15.
    for (int k = 0; k < 4; k++)
        c.attributeValues[k] = getIntegerToken(record, '|', 9 + k) / 10;
    c.charId = getIntegerToken(record, '|', 15);
    c.lookSet = getIntegerToken(record, '|', 17);
    if (c.lookSet < -1 || c.lookSet > 2) {
        logOnce("CharList: look set %d out of range", c.lookSet);
        c.lookSet = -1;   // the figure picks one
    }
    getStringToken(record, '|', 16, sizeof c.listText - 1, c.listText);
    return 0;
}
