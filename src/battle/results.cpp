#include "battle/results.h"

#include <cstdio>
#include <cstring>

#include "battle/command.h"
#include "battle/process.h"
#include "battle/status.h"
#include "core/action.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/proc.h"
#include "core/records.h"
#include "core/status.h"
#include "core/tokens.h"
#include "graphics/displist.h"
#include "graphics/font.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/dialogs.h"
#include "ui/mouse.h"
#include "ui/window.h"
#include "ui/winctl.h"
#include "ui/winfx.h"
#include "ui/winmgr.h"
#include "ui/winsys.h"

namespace {

constexpr int SE_CHOOSE = 51;
constexpr int SE_WAIT_BOX = 56;
constexpr int SE_CLOSE = 57;
constexpr int SE_X = 320;
constexpr int PET_ROWS = 5;
constexpr int FIELD_SIZE = 1024;
constexpr int LEVEL_UP_MARK = 244352;
constexpr int HEALTH_ICON = 243220;
constexpr int HEALTH_GRADES = 5;
constexpr int ITEM_PRIO = 223;
constexpr int CLOSE_TIME_WORK = 0;   // WINDOW_SAVE work slot of the close time

constexpr char kEndSpectate[] = "\xB0\xFC\xC0\xFC\xC0\xBB \xC1\xBE\xB7\xE1";   // 관전을 종료
constexpr char kHintEndSpectate[] = "\xB0\xFC\xC0\xFC\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9. ";
constexpr char kAmbushUpper[] = "     \xCD\xB5\xCF\xAE!     ";         // 偷袭! (GBK)
constexpr char kAmbushLower[] = "    \xB1\xBB\xCD\xB5\xCF\xAE!    ";   // 被偷袭! (GBK)

// ---- field helpers ----

void commaField(const char* record, int n, char* out) { getStringToken(record, ',', n, FIELD_SIZE - 1, out); }

int16_t memberWho(int value)
{
    if (value == MEMBER_NONE || value == MEMBER_PLAYER || (value >= 0 && value < PET_ROWS))
        return (int16_t)value;
    logOnce("battle result: member %d is no pet row", value);
    return MEMBER_NONE;
}

// ---- window 30 ----

enum ResultControl : int {
    RC_CLICK = 0,
    RC_MEMBER_MARK = 1,
    RC_MEMBER_ICON = 5,
    RC_MEMBER_NAME = 9,
    RC_MEMBER_GAIN = 13,
    RC_SKILL_MARK = 17,
    RC_SKILL_NAME = 31,
    RC_SKILL_GAIN = 45,
    RC_ITEM = 59,
    RC_BACKGROUND = 62,
    RC_PANEL = 63,
    RC_TITLE = 64,
    RC_SIDE = 65,
    RC_COUNT = 66,
};

uint32_t& closeTime(int id) { return reinterpret_cast<uint32_t&>(windowSaveTbl[id].work[CLOSE_TIME_WORK]); }

void closeWhenDue(int id)
{
    if (!pCurWindow)
        return;
    if ((int32_t)(plat::getTickCount() - closeTime(id)) > 0) {
        pCurWindow->flags |= WF_CLOSE;
        playSe(SE_CLOSE, SE_X);
    }
}

bool memberHasNoNextLevel(int who)
{
    if (who == MEMBER_PLAYER)
        return playerStatus.valueC14 == -1;
    return petTable[who].valueK8 == -1;
}

void fillMember(int r, const RESULT_MEMBER& e)
{
    for (int base : {RC_MEMBER_MARK, RC_MEMBER_ICON, RC_MEMBER_NAME, RC_MEMBER_GAIN})
        setCurActive(base + r, false);
    if (e.who == MEMBER_NONE || (e.who != MEMBER_PLAYER && (e.who < 0 || e.who >= PET_ROWS)))
        return;
    setCurActive(RC_MEMBER_ICON + r, true);
    setCurActive(RC_MEMBER_NAME + r, true);
    setCurActive(RC_MEMBER_GAIN + r, true);
    int health;
    const char* name;
    if (e.who == MEMBER_PLAYER) {
        health = playerStatus.injuryLevel;
        name = playerStatus.name;
    } else {
        const PET_DATA& p = petTable[e.who];
        health = p.health;
        name = p.nickname[0] ? p.nickname : p.name;
    }
    int grade = getHealthGrade(health);
    if (grade < 0 || grade >= HEALTH_GRADES)
        grade = 0;
    setCurGraphic(RC_MEMBER_ICON + r, HEALTH_ICON + grade);
    setCurText(RC_MEMBER_NAME + r, name);
    setCurActive(RC_MEMBER_MARK + r, e.levelUp != 0);
    char gain[32];
    if (memberHasNoNextLevel(e.who))
        std::snprintf(gain, sizeof gain, "  ---  ");
    else
        std::snprintf(gain, sizeof gain, "%+7d", e.gain);
    setCurText(RC_MEMBER_GAIN + r, gain);
}

// A skill shows its gain while its level is below its maximum.
bool skillBelowMax(const SKILL_DATA& s) { return s.valueS4 < s.valueS5; }

void fillSkills()
{
    int row = 0;
    for (int k = 0; k < SKILL_COUNT && row < RESULT_SKILL_ROWS_FILLED; k++) {
        const ORDER_ENTRY& o = skillOrder[k];
        if (!o.used || o.index < 0 || o.index >= SKILL_COUNT)
            continue;
        const SKILL_DATA& s = skillTable[o.index];
        const RESULT_SKILL& e = battleResult.skills[o.index];
        if ((s.category != 0 && s.category != 5) || (e.levelUp == 0 && e.gain == 0))
            continue;
        char gain[32];
        if (skillBelowMax(s))
            std::snprintf(gain, sizeof gain, "%+5d", e.gain);
        else
            std::snprintf(gain, sizeof gain, " --- ");
        setCurText(RC_SKILL_GAIN + row, gain);
        setCurText(RC_SKILL_NAME + row, s.name);
        setCurActive(RC_SKILL_MARK + row, e.levelUp != 0);
        row++;
    }
    for (; row < RESULT_SKILL_ROWS; row++) {
        setCurText(RC_SKILL_GAIN + row, "");
        setCurText(RC_SKILL_NAME + row, "");
        setCurActive(RC_SKILL_MARK + row, false);
    }
}

// ---- window 31 ----

enum DpControl : int {
    DC_OK = 0,
    DC_TITLE = 1,
    DC_GAINED = 2,
    DC_TOTAL = 3,
    DC_COUNT = 4,
};

// ---- window 29, 32 ----

enum SpectateControl : int {
    SC_TEXT = 0,
    SC_AREA = 1,
    SC_COUNT = 2,
};

enum WaitBoxControl : int {
    WB_UPPER = 0,
    WB_LOWER = 1,
    WB_COUNT = 2,
};

void frameOf(WINDOW* w) { drawWindowFrame(245310, w->x, w->y, w->w, w->h, 223, -1, (int)0x80FFFFFF, 74, 54); }

// The ambush texts are GBK: drawn here rather than by the default draw.
int drawWaitBox(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    for (int i = WB_UPPER; i <= WB_LOWER && i < w->controlCount; i++) {
        const CONTROL& c = w->controls[i];
        if (c.active == CTL_ACTIVE)
            addTextGbk(w->x + c.x, w->y + c.y, 3, 0, 0, i == WB_UPPER ? kAmbushUpper : kAmbushLower, 0);
    }
    frameOf(w);
    clearTextLayer(3);
    return 1;
}

constexpr CTL_TEXT_DESC kSpectateText{0, 0, kEndSpectate};
constexpr std::array<CONTROL_DESC, SC_COUNT> kSpectateControls{{
    {CTL_TEXT, 32, 46, 0, 0, CTL_ACTIVE, &kSpectateText, nullptr},
    {CTL_AREA, 32, 46, 83, 16, CTL_ACTIVE, nullptr, onEndSpectate},
}};

constexpr CTL_TEXT_DESC kUpperText{0, 0, ""};
constexpr std::array<CONTROL_DESC, WB_COUNT> kWaitBoxControls{{
    {CTL_TEXT, 38, 40, 0, 0, 0, &kUpperText, nullptr},
    {CTL_TEXT, 38, 40, 0, 0, 0, &kUpperText, nullptr},
}};

constexpr CTL_IMAGE_DATA kOkImage{243048, 0, 0, 0, 0, -1};
constexpr CTL_TEXT_DESC kDpTitle{0, 1, "RESULT"};
constexpr CTL_TEXT_DESC kDpText{0, 1, ""};
constexpr std::array<CONTROL_DESC, DC_COUNT> kDpControls{{
    {CTL_IMAGE, 42, 106, 66, 17, CTL_ACTIVE, &kOkImage, onDpResultOk},
    {CTL_TEXT, 20, 10, 0, 0, CTL_ACTIVE, &kDpTitle, nullptr},
    {CTL_TEXT, 20, 40, 0, 0, CTL_ACTIVE, &kDpText, nullptr},
    {CTL_TEXT, 20, 65, 0, 0, CTL_ACTIVE, &kDpText, nullptr},
}};

constexpr CTL_IMAGE_DATA kLevelMark{LEVEL_UP_MARK, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kHealthIcon{HEALTH_ICON, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kResultBackground{244350, 0, 0, 0, 0, -1};
constexpr CTL_IMAGE_DATA kResultPanel{244351, 0, 0, 0, 0, (int)0x80FFFFFF};   // half alpha
constexpr CTL_TEXT_DESC kResultText{0, 8, ""};

constexpr std::array<CONTROL_DESC, RC_COUNT> kResultControls = [] {
    std::array<CONTROL_DESC, RC_COUNT> t{};
    t[RC_CLICK] = {CTL_AREA, 0, 27, 490, 274, CTL_ACTIVE, nullptr, onBattleResultClick};
    for (int r = 0; r < RESULT_MEMBERS; r++) {
        t[RC_MEMBER_MARK + r] = {CTL_IMAGE, 268, 40 + 19 * r, 0, 0, 0, &kLevelMark, nullptr};
        t[RC_MEMBER_ICON + r] = {CTL_IMAGE, 72, 47 + 19 * r, 0, 0, 0, &kHealthIcon, nullptr};
        t[RC_MEMBER_NAME + r] = {CTL_TEXT, 86, 46 + 19 * r, 0, 0, 0, &kResultText, nullptr};
        t[RC_MEMBER_GAIN + r] = {CTL_TEXT, 226, 46 + 19 * r, 0, 0, 0, &kResultText, nullptr};
    }
    for (int k = 0; k < RESULT_SKILL_ROWS; k++) {
        t[RC_SKILL_MARK + k] = {CTL_IMAGE, 468, 44 + 16 * k, 0, 0, 0, &kLevelMark, nullptr};
        t[RC_SKILL_NAME + k] = {CTL_TEXT, 283, 51 + 16 * k, 0, 0, CTL_ACTIVE, &kResultText, nullptr};
        t[RC_SKILL_GAIN + k] = {CTL_TEXT, 448, 51 + 16 * k, 0, 0, CTL_ACTIVE, &kResultText, nullptr};
    }
    const int itemY[RESULT_ITEMS] = {171, 220, 269};
    for (int i = 0; i < RESULT_ITEMS; i++)
        t[RC_ITEM + i] = {CTL_TEXT, 72, itemY[i], 0, 0, CTL_ACTIVE, &kResultText, nullptr};
    t[RC_BACKGROUND] = {CTL_IMAGE, 0, 0, 0, 0, CTL_ACTIVE, &kResultBackground, nullptr};
    t[RC_PANEL] = {CTL_IMAGE, 15, 27, 0, 0, CTL_ACTIVE, &kResultPanel, nullptr};
    t[RC_TITLE] = {CTL_AREA, 9, 0, 481, 27, CTL_ACTIVE, nullptr, handleTitleBar};
    t[RC_SIDE] = {CTL_AREA, 493, 7, 18, 78, CTL_ACTIVE, nullptr, handleTitleBar};
    return t;
}();

}   // namespace

void installBattleResultWindows()
{
    installWindowDesc(WINDOW_SPECTATE, kSpectateControls.data(), SC_COUNT, nullptr, drawNoticeFrame, nullptr);
    installWindowDesc(WINDOW_BATTLE_WAITING, kWaitBoxControls.data(), WB_COUNT, initBattleWaitBox, drawWaitBox,
                      nullptr);
    installWindowDesc(WINDOW_BATTLE_RESULT, kResultControls.data(), RC_COUNT, fillBattleResult, drawBattleResult,
                      nullptr);
    installWindowDesc(WINDOW_DP_RESULT, kDpControls.data(), DC_COUNT, openDpResult, drawFramedWindow, nullptr);
}

void fillBattleResultRS(const char* record)
{
    if (!record)
        return;
    char field[FIELD_SIZE];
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
        makeStringFromEscaped(group);
        battleResult.itemGraphics[i] = getIntegerToken(group, '|', 1);
        getStringToken(group, '|', 2, FIELD_SIZE - 1, name);
        makeStringFromEscaped(name);
        auto& item = battleResult.items[i];
        if (std::strlen(name) > RESULT_NAME_SIZE - 1)
            item[0] = 0;
        else
            std::memcpy(item.data(), name, std::strlen(name) + 1);
    }
    for (int k = 0; k < RESULT_SKILLS; k++) {
        commaField(record, k + 6, field);
        RESULT_SKILL& s = battleResult.skills[k];
        int value = getIntegerToken(field, '|', 1);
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

void openBattleWaitBox()
{
    if (!(turnFlags & (TURN_UPPER_AMBUSHED | TURN_LOWER_AMBUSHED)))
        return;
    if (waitBoxOpening || findOpenWindow(WINDOW_BATTLE_WAITING))
        return;
    waitBoxOpening = openWindowAnim(WINDOW_BATTLE_WAITING, 1, 0, nullptr);
    playSe(SE_WAIT_BOX, SE_X);
}

int drawNoticeFrame(int)
{
    drawWindowControls();
    if (pCurWindow)
        frameOf(pCurWindow);
    clearTextLayer(3);
    return 1;
}

int onEndSpectate(int index, int flags)
{
    WINDOW* w = pCurWindow;
    CONTROL* c = curControlAt(index);
    if (!w || !c || !(flags & MF_OVER))
        return 0;
    int x = w->x + c->x, y = w->y + c->y;
    addDispBox(x - 2, y - 2, x + c->w + 2, y + c->h + 2, 223, hoverBlinkColor, 0);
    setHintText(kHintEndSpectate);
    if (flags & MF_LEFT_DOWN) {
        playSe(SE_CHOOSE, SE_X);
        sendBattleCommand("U");
        procSubNo = BATTLE_END;
    }
    return 1;
}

int initBattleWaitBox(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    waitBoxOpening = nullptr;
    setCurActive(WB_UPPER, false);
    setCurActive(WB_LOWER, false);
    if (procNo != PROC_BATTLE || procSubNo != BATTLE_WALK_IN)
        w->flags |= WF_CLOSE;
    if (turnFlags & TURN_UPPER_AMBUSHED)
        setCurActive(WB_UPPER, true);
    else if (turnFlags & TURN_LOWER_AMBUSHED)
        setCurActive(WB_LOWER, true);
    else
        w->flags |= WF_CLOSE;
    return 1;
}

int fillBattleResult(int input)
{
    if (input != -1) {
        closeWhenDue(WINDOW_BATTLE_RESULT);
        return 1;
    }
    for (int r = 0; r < RESULT_MEMBERS; r++)
        fillMember(r, battleResult.members[r]);
    for (int i = 0; i < RESULT_ITEMS; i++)
        setCurText(RC_ITEM + i, battleResult.items[i].data());
    fillSkills();
    closeTime(WINDOW_BATTLE_RESULT) = plat::getTickCount() + RESULT_CLOSE_MS;
    return 1;
}

int drawBattleResult(int)
{
    WINDOW* w = pCurWindow;
    if (!w)
        return 1;
    for (int k = 0; k < RESULT_ITEMS; k++)
        if (battleResult.itemGraphics[k] >= 0)
            addDispSprite(w->x + 39, w->y + 166 + 49 * k, ITEM_PRIO, battleResult.itemGraphics[k], 0, nullptr);
    drawWindowControls();
    return 1;
}

int onBattleResultClick(int, int flags)
{
    if (!(flags & MF_LEFT_DOWN) || !pCurWindow)
        return 0;
    pCurWindow->flags |= WF_CLOSE;
    playSe(SE_CLOSE, SE_X);
    return 1;
}

int openDpResult(int input)
{
    if (input != -1) {
        closeWhenDue(WINDOW_DP_RESULT);
        return 1;
    }
    closeTime(WINDOW_DP_RESULT) = plat::getTickCount() + RESULT_CLOSE_MS;
    char text[64];
    std::snprintf(text, sizeof text, "DP   %+9d", battleResult.dpGained);
    setCurText(DC_GAINED, text);
    std::snprintf(text, sizeof text, "Total%9d", battleResult.dpTotal);
    setCurText(DC_TOTAL, text);
    return 1;
}

int onDpResultOk(int index, int flags)
{
    setCurGraphic(index, (flags & MF_LEFT_HELD) ? 243049 : (flags & MF_OVER) ? 243050 : 243048);
    if (!(flags & MF_LEFT_DOWN) || !pCurWindow)
        return (flags & MF_OVER) != 0;
    pCurWindow->flags |= WF_CLOSE;
    playSe(SE_CLOSE, SE_X);
    return 1;
}
