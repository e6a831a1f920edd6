/*
 * Parses the two battle result messages into the shared battleResult and notes in
 * pendingResultKind which kind is waiting. RS overwrites members, items and skills, RD the two DP
 * numbers, and each leaves the other's fields as they were. checkResultLevelUp only reads the
 * record, so it tells something useful after an RS fill.
 */
#include "battle/results.h"

#include <cstring>

#include "core/log.h"
#include "core/tokens.h"
#include "ui/winsys.h"

namespace {

constexpr int PET_ROWS = 5;
constexpr int FIELD_SIZE = 1024;

void commaField(const char* record, int n, char* out) { getStringToken(record, ',', n, FIELD_SIZE - 1, out); }

// Lets none, player and pet rows 0-4 through; a value such as 7 is logged and stored as none.
int16_t memberWho(int value)
{
    if (value == MEMBER_NONE || value == MEMBER_PLAYER || (value >= 0 && value < PET_ROWS))
        return (int16_t)value;
    logOnce("battle result: member %d is no pet row", value);
    return MEMBER_NONE;
}

}   // namespace

void fillBattleResultRS(const char* record)
{
    if (!record)
        return;
    char field[FIELD_SIZE];
    // Comma fields count from 1: members are 1-4, the items share 5, skills are 6-20.
    for (int r = 0; r < RESULT_MEMBERS; r++) {
        commaField(record, r + 1, field);
        RESULT_MEMBER& m = battleResult.members[r];
        m.who = memberWho(getIntegerToken(field, '|', 1));
        m.levelUp = (int16_t)getIntegerToken(field, '|', 2);
        m.gain = getInteger62Token(field, '|', 3);
    }
    commaField(record, 5, field);
    for (int i = 0; i < RESULT_ITEMS; i++) {
        char group[FIELD_SIZE], name[FIELD_SIZE];
        getStringToken(field, '|', i + 1, FIELD_SIZE - 1, group);
        // Escaping is nested: the group is unescaped before its own bars can part graphic from
        // name, then the name once more.
        makeStringFromEscaped(group);
        battleResult.itemGraphics[i] = getIntegerToken(group, '|', 1);
        getStringToken(group, '|', 2, FIELD_SIZE - 1, name);
        makeStringFromEscaped(name);
        auto& item = battleResult.items[i];
        // A name over 28 bytes is dropped whole, not cut.
        if (std::strlen(name) > RESULT_NAME_SIZE - 1)
            item[0] = 0;
        else
            std::memcpy(item.data(), name, std::strlen(name) + 1);
    }
    for (int k = 0; k < RESULT_SKILLS; k++) {
        commaField(record, k + 6, field);
        RESULT_SKILL& s = battleResult.skills[k];
        int value = getIntegerToken(field, '|', 1);
        // A value with bit 0x8000, such as -1, counts as no level-up.
        s.levelUp = (int16_t)((value & 0x8000) ? 0 : value);
        int gain = getInteger62Token(field, '|', 2);
        s.gain = gain < 0 ? 0 : gain;
    }
    pendingResultKind = RESULT_EXPERIENCE;
}

void fillBattleResultRD(const char* record)
{
    if (!record)
        return;
    battleResult.dpGained = getInteger62Token(record, '|', 1);
    battleResult.dpTotal = getInteger62Token(record, '|', 2);
    pendingResultKind = RESULT_DP;
}

int checkResultLevelUp()
{
    for (const RESULT_MEMBER& m : battleResult.members)
        if (m.levelUp == 1)
            return 1;
    for (const RESULT_SKILL& s : battleResult.skills)
        if (s.levelUp == 1)
            return 1;
    return 0;
}
