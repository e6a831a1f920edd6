// The account's two character-list records, filled from the "CharList" answer.
#pragma once

#include <cstdint>

struct CHAR_LIST_DATA {
    char name[18];
    int16_t listNumber;
    int listCount;
    int lookGraphic;
    int extraValue;
    int deletable;
    int lookClass;
    int pointValues[5];
    int attributeValues[4];
    int charId;
    int lookSet;
    char listText[64];
};
static_assert(sizeof(CHAR_LIST_DATA) == 148);

extern CHAR_LIST_DATA charSlot[2];
extern int16_t charSlotNo;
// The look set chosen on the creation form.
extern int lookSetFlag;

int isCharSlotUsed(int slot);
int hasCharName(const char* name);
// Unescapes both texts in place and fills the slot named in the record.
int setCharSlot(char* name, char* record);
int clearCharSlot(int slot);
