/*
 * Turns the server's answer about a work skill into a WORK_RESULT and passes it to the window that
 * shows it. Each of the four kinds has a global record; its show function fills the record, plays
 * the level-up sound and only then refreshes or opens the window. The two write functions turn a
 * record into the closing lines of text. Apart from that, beginWorkHold and endWorkHold count the
 * open windows that keep the skill rows locked and the player in a working pose, so the calls have
 * to come in pairs.
 */
#include "windows/character/workresult.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/tokens.h"
#include "field/player.h"
#include "net/hooks.h"
#include "sound/sound.h"
#include "ui/window.h"
#include "ui/winsys.h"
#include "windows/character/gather.h"
#include "windows/character/produce.h"
#include "windows/character/skilluse.h"
#include "windows/character/targetskill.h"

WORK_RESULT craftResult, itemSkillResult, targetSkillResult, gatherResult;

namespace {

constexpr int SE_LEVEL_UP = 64;
constexpr int SE_CENTRE_X = 320;
constexpr int NAME_READ_SIZE = 255;
// One byte of itemName is kept for the terminator, which leaves 28 for the name.
constexpr int FOUND_NAME_MAX = WORK_ITEM_NAME_SIZE - 1;
constexpr char kNameTooLong[] = "???";
// The windows a work window or target popup closes as it opens.
constexpr std::array<int, 5> kWorkWindows{WINDOW_PRODUCTION, WINDOW_GATHERING, WINDOW_LIST_SELECT_2,
                                          WINDOW_CHAR_SELECT_LIST, WINDOW_TARGET_SKILLS};

// The '|' fields of the text, counted from 1 (field 2 is never used).
enum ResultField : int {
    RF_EXP = 1,
    RF_LEVEL_UP = 3,
    RF_STM = 4,
    RF_DEX = 5,
    RF_INT = 6,
    RF_SEVENTH = 7,   // soulLost, outcome or itemGraphic by type
    RF_EIGHTH = 8,    // the craft's itemGraphic, the found item's name
};

// 레벨업!
constexpr char kLevelUp[] = "\xb7\xb9\xba\xa7\xbe\xf7! ";
// 스킬 경험치 %+d
constexpr char kSkillExp[] = "\xbd\xba\xc5\xb3 \xb0\xe6\xc7\xe8\xc4\xa1 %+d";
// 　STM %+d, 　DEX %+d, 　INT %+d
constexpr char kGainStm[] = "\xa1\xa1STM %+d";
constexpr char kGainDex[] = "\xa1\xa1"
                            "DEX %+d";
constexpr char kGainInt[] = "\xa1\xa1INT %+d";
// In the order of the gains array in writeResultGainLine, which picks the format by the same
// index.
constexpr std::array<const char*, 3> kGains{kGainStm, kGainDex, kGainInt};

int number(const char* text, int field) { return getIntegerToken(text, '|', field); }

// A missing field reads -1; a flag means "yes" only when the server set it.
int flag(const char* text, int field)
{
    int v = number(text, field);
    return v == -1 ? 0 : v;
}

// The success and fields 1 and 3 to 6, common to every type.
void readCommon(WORK_RESULT& r, int success, const char* text)
{
    // Fields 7 and 8 differ by type and are left to the caller; a member that the caller does not
    // set keeps its earlier value.
    r.success = success;
    r.skillExp = number(text, RF_EXP);
    r.levelUp = flag(text, RF_LEVEL_UP);
    r.stmGain = number(text, RF_STM);
    r.dexGain = number(text, RF_DEX);
    r.intGain = number(text, RF_INT);
}

void soundLevelUp(const WORK_RESULT& r)
{
    if (r.levelUp != 0)
        playSe(SE_LEVEL_UP, SE_CENTRE_X);
}

void readFoundName(WORK_RESULT& r, const char* text)
{
    char buf[NAME_READ_SIZE + 1];
    getStringToken(text, '|', RF_EIGHTH, NAME_READ_SIZE, buf);
    makeStringFromEscaped(buf);
    size_t len = std::strlen(buf);
    if (len > (size_t)FOUND_NAME_MAX)
        std::memcpy(r.itemName, kNameTooLong, sizeof kNameTooLong);
    else
        std::memcpy(r.itemName, buf, len + 1);
}

}   // namespace

void showCraftResult(int success, const char* text)
{
    WORK_RESULT& r = craftResult;
    readCommon(r, success, text);
    r.soulLost = flag(text, RF_SEVENTH);
    // Only a success has a product, so a failure sets the graphic to 0 without reading field 8.
    r.itemGraphic = success == 0 ? 0 : number(text, RF_EIGHTH);
    soundLevelUp(r);
    refreshCraftResult();
}

void showItemSkillResult(int success, const char* text)
{
    WORK_RESULT& r = itemSkillResult;
    readCommon(r, success, text);
    r.soulLost = flag(text, RF_SEVENTH);
    soundLevelUp(r);
    refreshItemSkillResult();
}

void showTargetSkillResult(int success, const char* text)
{
    WORK_RESULT& r = targetSkillResult;
    readCommon(r, success, text);
    r.outcome = number(text, RF_SEVENTH);
    soundLevelUp(r);
    // Opens the window anew where the other kinds refresh, so the record has to be complete by
    // now.
    openTargetSkillWindow();
}

void showGatherResult(int success, const char* text)
{
    WORK_RESULT& r = gatherResult;
    if (success != 0) {
        readCommon(r, success, text);
        r.itemGraphic = number(text, RF_SEVENTH);
        readFoundName(r, text);
        soundLevelUp(r);
    } else {
        // A failure does not read the text. itemGraphic and itemName still hold the last find, so
        // they mean something only while success is not 0.
        r.success = success;
        r.skillExp = r.levelUp = r.stmGain = r.dexGain = r.intGain = 0;
    }
    refreshGatherResult();
}

// A level-up takes the place of the experience figure; the two are not shown together.
void writeResultExpLine(const WORK_RESULT& r, char* out, int size)
{
    if (r.levelUp != 0)
        std::snprintf(out, (size_t)size, "%s", kLevelUp);
    else
        std::snprintf(out, (size_t)size, kSkillExp, r.skillExp);
}

void writeResultGainLine(const WORK_RESULT& r, char* out, int size)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    const std::array<int, 3> gains{r.stmGain, r.dexGain, r.intGain};
    int used = 0;
    // Gains of 0 are skipped: 1, 0 and 2 give the STM and INT parts side by side. snprintf returns
    // the length it wanted, so used is capped at size - 1: with size 10, two parts of 8 bytes
    // would give 16 but stop at 9, and the rest is skipped.
    for (size_t k = 0; k < gains.size(); k++) {
        if (gains[k] == 0 || used >= size - 1)
            continue;
        int n = std::snprintf(out + used, (size_t)(size - used), kGains[k], gains[k]);
        used = n < 0 ? used : std::min(size - 1, used + n);
    }
}

void beginWorkHold()
{
    SKILL_USE& u = skillUse;
    beginSkillSession();
    // The counters stop at 255 instead of wrapping to 0, which would release the lock while
    // windows still hold it.
    if (u.skillRowLock < UINT8_MAX)
        u.skillRowLock++;
    if (u.workPoseCount < UINT8_MAX)
        u.workPoseCount++;
    // This only raises the close flag of the windows that are open; an id without a window is
    // skipped.
    for (int id : kWorkWindows)
        if (WINDOW* w = windowSaveTbl[id].window)
            w->flags |= WF_CLOSE;
}

void endWorkHold(int firstPose, int lastPose)
{
    SKILL_USE& u = skillUse;
    endSkillSession();
    if (u.skillRowLock > 0)
        u.skillRowLock--;
    // Without a counted holder there is no pose to withdraw, and the counter must not drop below
    // 0.
    if (u.workPoseCount == 0)
        return;
    u.workPoseCount--;
    int pose = getPlayerState();
    // With two holders the first release goes from 2 to 1 and keeps the pose; the second reaches 0
    // and withdraws it. A pose outside the caller's range is left in force.
    if (u.workPoseCount == 0 && pose >= firstPose && pose <= lastPose)
        sendPlayerState(POSE_NONE);
}

void installWorkResults()
{
    // The records are cleared before the hooks are set, so an answer that comes in through them
    // finds a fresh record.
    craftResult = {};
    itemSkillResult = {};
    targetSkillResult = {};
    gatherResult = {};
    netHooks.showCraftResult = showCraftResult;
    netHooks.showItemSkillResult = showItemSkillResult;
    netHooks.showTargetSkillResult = showTargetSkillResult;
    netHooks.showGatherResult = showGatherResult;
}
